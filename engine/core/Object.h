#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarn {

// Shared between an object and every reference to it; cleared when the object is deleted so that
// references read as empty from then on.
struct ObjectLifetime {
    bool alive = true;
};

// Base of everything content can reference: game objects, components, data assets, templates.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t instanceId() const { return _instanceId; }

    const std::shared_ptr<ObjectLifetime>& lifetime() const { return _lifetime; }

private:
    std::string _name;
    std::uint64_t _instanceId;
    std::shared_ptr<ObjectLifetime> _lifetime;
};

}  // namespace tarn
