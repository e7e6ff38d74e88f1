#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace Tarn_GameEvent {

// The untyped value a channel delivers: none, an object (component, asset, game object), a plain
// record or array by reference, or a boxed copy of a small value such as a bool. It is a few
// words copied by value and never allocates, so raising costs nothing per hearer. A hearer asks
// for the type it expects; Get returns nullptr for any other type, which is how a handler passes
// over a payload that is not meant for it.
//
// Referenced records are not copied: they must outlive the raise. A hearer that keeps the payload
// past the raise (a delayed relay) checks owner() with a Ref, so give the object that holds the
// record as its owner.
class GameEventPayload {
public:
    GameEventPayload() = default;
    GameEventPayload(std::nullptr_t) {}

    // An object payload; a null pointer is none. Hearers may ask for any of the object's types.
    template <class T, class = std::enable_if_t<std::is_base_of_v<tarn::Object, T>>>
    GameEventPayload(T* object) {
        if (!object) return;
        _kind = Kind::Object;
        _tag = Tag<T>();
        _pointer = object;
        _owner = static_cast<const tarn::Object*>(object);
    }

    template <class T>
    static GameEventPayload Of(T* object) {
        return GameEventPayload(object);
    }

    // A record or array by reference, asked for by exactly its type.
    template <class T>
    static GameEventPayload Of(const T& record, const tarn::Object* owner = nullptr) {
        static_assert(!std::is_base_of_v<tarn::Object, T>, "objects travel by pointer");
        static_assert(!std::is_pointer_v<T>, "pass the record itself");
        GameEventPayload payload;
        payload._kind = Kind::Reference;
        payload._tag = Tag<T>();
        payload._pointer = &record;
        payload._owner = owner;
        return payload;
    }

    // A copy of a small plain value (bool, int, float, an enum), kept inside the payload.
    template <class T>
    static GameEventPayload Box(T value) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "box plain values only");
        static_assert(sizeof(T) <= kBoxSize && alignof(T) <= kBoxAlign, "too large to box");
        GameEventPayload payload;
        payload._kind = Kind::Boxed;
        payload._tag = Tag<T>();
        ::new (static_cast<void*>(payload._box)) T(value);
        return payload;
    }

    bool IsNone() const { return _kind == Kind::None; }

    template <class T>
    bool Is() const {
        return Get<T>() != nullptr;
    }

    // The payload as T (a T* for objects, a const T* for records and boxed values), or nullptr.
    template <class T>
    auto Get() const {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<tarn::Object, Plain>) {
            if (_kind != Kind::Object) return static_cast<Plain*>(nullptr);
            if (_tag == Tag<Plain>()) return static_cast<Plain*>(const_cast<void*>(_pointer));
            return dynamic_cast<Plain*>(const_cast<tarn::Object*>(_owner));
        } else {
            if (_tag != Tag<Plain>()) return static_cast<const Plain*>(nullptr);
            if (_kind == Kind::Boxed) return std::launder(reinterpret_cast<const Plain*>(_box));
            return static_cast<const Plain*>(_pointer);
        }
    }

    // The object the payload is or the object holding its record; nullptr for boxed values and none.
    const tarn::Object* owner() const { return _owner; }

    // What the payload holds, for traces: "none", "bool:true" / "bool:false", the registered type
    // name of an object or record ("LevelComponent"), "Name[]" for a vector of records.
    std::string TypeName() const;

private:
    enum class Kind : unsigned char { None, Object, Reference, Boxed };
    static constexpr std::size_t kBoxSize = 8;
    static constexpr std::size_t kBoxAlign = 8;

    // What a tag names, read only to describe the payload.
    struct TypeDescription {
        const std::type_info* element;
        bool array;
    };
    template <class T>
    struct Element {
        using type = T;
        static constexpr bool array = false;
    };
    template <class U, class A>
    struct Element<std::vector<U, A>> {
        using type = U;
        static constexpr bool array = true;
    };
    // One address per type in the whole program; cheaper to compare than type_info.
    template <class T>
    struct TypeTag {
        static constexpr TypeDescription id{&typeid(typename Element<T>::type), Element<T>::array};
    };
    template <class T>
    static const void* Tag() {
        return &TypeTag<std::remove_cv_t<T>>::id;
    }

    const void* _tag = nullptr;
    const void* _pointer = nullptr;
    const tarn::Object* _owner = nullptr;
    alignas(kBoxAlign) unsigned char _box[kBoxSize] = {};
    Kind _kind = Kind::None;
};

}  // namespace Tarn_GameEvent
