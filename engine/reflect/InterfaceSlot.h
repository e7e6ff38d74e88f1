#pragma once

#include "engine/core/Ref.h"

namespace tarn {

// A reference to any asset or component that implements interface I. Reads as empty when empty,
// when its object is destroyed, or when the object does not implement I.
template <class I>
class InterfaceSlot {
public:
    InterfaceSlot() = default;
    explicit InterfaceSlot(Object* object) { Set(object); }

    void Set(Object* object) {
        _object = Ref<Object>(object);
        _interface = dynamic_cast<I*>(object);
    }
    I* get() const { return _object ? _interface : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    I* operator->() const {
        I* value = get();
        TARN_ASSERT(value, "reading an empty InterfaceSlot");
        return value;
    }
    Object* object() const { return _object.get(); }

private:
    Ref<Object> _object;
    I* _interface = nullptr;
};

}  // namespace tarn
