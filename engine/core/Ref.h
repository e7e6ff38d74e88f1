#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace tarn {

// A non-owning reference to an Object that reads as empty once the object is destroyed.
// Dereferencing an empty Ref is a programming error; code that may meet a missing reference
// tests it first (`if (ref)`), which is how "missing" reads everywhere in the game.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _lifetime = static_cast<const Object*>(target)->lifetime();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return _lifetime && _lifetime->alive ? _target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* target = get();
        TARN_ASSERT(target, "dereferencing an empty Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }

    void Reset() {
        _target = nullptr;
        _lifetime.reset();
    }

    // Refers to the same live object (two empty Refs are equal).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* _target = nullptr;
    std::shared_ptr<ObjectLifetime> _lifetime;
};

}  // namespace tarn
