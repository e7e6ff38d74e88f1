/*
 * Gives each object a process-wide instance id, counted up from 1, and clears its shared lifetime
 * flag on destruction.
 */
#include "engine/core/Object.h"

namespace tarn {

namespace {
std::uint64_t NextInstanceId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(NextInstanceId()), _lifetime(std::make_shared<ObjectLifetime>()) {}

Object::~Object() { _lifetime->alive = false; }

}  // namespace tarn
