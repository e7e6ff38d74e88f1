#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/reflect/Codecs.h"
#include "engine/reflect/TypeInfo.h"

namespace tarn {

// Grants the registration block access to a class's private fields: put TARN_REFLECTABLE; in
// the class body.
template <class T>
struct Reflector;
#define TARN_REFLECTABLE \
    template <class>     \
    friend struct ::tarn::Reflector

namespace reflect_detail {

template <class P>
constexpr ArgKind FixedKindOf() {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> && std::is_class_v<std::remove_pointer_t<D>>) return ArgKind::Object;
    else return ArgKind::None;
}

}  // namespace reflect_detail

// Describes type T to the registry: its authored fields and the operations content may call.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info.baseType = typeid(B);
        return *this;
    }

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.codec = &CodecFor<F>();
        field.access = [member](void* owner, const std::function<void(void*)>& use) {
            use(&(static_cast<T*>(owner)->*member));
        };
        _info.fields.push_back(std::move(field));
        _described = Described::Field;
        return *this;
    }

    // A field with a codec of its own, for values that are more than their C++ type says (a string
    // that names a picture file).
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member, const FieldCodec& codec) {
        Field(std::move(name), member);
        _info.fields.back().codec = &codec;
        return *this;
    }

    // A rule the authored values must keep for the game to play them, checked when content loads.
    TypeBuilder& Check(std::function<void(const T&, ValueCheck&)> rule) {
        _info.checks.push_back([rule = std::move(rule)](const Object& object, ValueCheck& check) {
            if (const T* typed = dynamic_cast<const T*>(&object))
                rule(*typed, check);
        });
        return *this;
    }

    // A field reached through a getter and a setter (transform placement and the like).
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        FieldInfo field;
        field.name = std::move(name);
        field.codec = &CodecFor<std::decay_t<V>>();
        field.access = [getter, setter](void* owner, const std::function<void(void*)>& use) {
            T* self = static_cast<T*>(owner);
            std::decay_t<V> value = (self->*getter)();
            use(&value);
            (self->*setter)(value);
        };
        _info.fields.push_back(std::move(field));
        _described = Described::Field;
        return *this;
    }

    template <class R, class... P>
    TypeBuilder& Operation(std::string name, R (T::*method)(P...)) {
        OperationInfo operation;
        operation.name = std::move(name);
        operation.params = {std::type_index(typeid(std::decay_t<P>))...};
        if constexpr (sizeof...(P) == 1) {
            using First = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
            operation.fixedKind = reflect_detail::FixedKindOf<First>();
            if constexpr (reflect_detail::FixedKindOf<First>() == ArgKind::Object) {
                using Pointee = std::remove_pointer_t<First>;
                operation.acceptsGameObject = std::is_base_of_v<Pointee, GameObject>;
                operation.acceptsObject = [](const Object* o) { return dynamic_cast<const Pointee*>(o) != nullptr; };
                operation.objectTypeName = DescribeType(typeid(Pointee), "an object");
                operation.invokeWithObject = [method](Object& target, Object* argument) {
                    (static_cast<T&>(target).*method)(dynamic_cast<Pointee*>(argument));
                };
            }
        }
        operation.invoke = [method](Object& target, void* const* argv) {
            Invoke(static_cast<T&>(target), method, argv, std::index_sequence_for<P...>{});
        };
        _info.operations.push_back(std::move(operation));
        _described = Described::Operation;
        return *this;
    }

    // A one-line description of the field or operation registered just before, or of the type
    // itself when nothing is registered yet; the generated reference and schema show it.
    TypeBuilder& Describe(std::string text) {
        switch (_described) {
            case Described::Type:
                _info.description = std::move(text);
                break;
            case Described::Field:
                _info.fields.back().description = std::move(text);
                break;
            case Described::Operation:
                _info.operations.back().description = std::move(text);
                break;
        }
        return *this;
    }

private:
    enum class Described { Type, Field, Operation };

    template <class R, class... P, std::size_t... I>
    static void Invoke(T& target, R (T::*method)(P...), void* const* argv, std::index_sequence<I...>) {
        (target.*method)(*static_cast<std::decay_t<P>*>(argv[I])...);
    }

    TypeInfo& _info;
    Described _described = Described::Type;
};

template <class T>
bool RegisterType(const char* name, void (*describe)(TypeBuilder<T>&), const char* area) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->area = area;
    info->type = typeid(T);
    if constexpr (std::is_base_of_v<Object, T>) {
        if constexpr (std::is_same_v<T, GameObject>) {
            info->category = TypeCategory::GameObject;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            info->category = TypeCategory::Component;
        } else {
            info->category = TypeCategory::Asset;
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->factory = [] { return std::unique_ptr<Object>(new T()); };
        }
        info->isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        info->fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    } else {
        info->category = TypeCategory::Record;
        if constexpr (std::is_default_constructible_v<T>) {
            info->newRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
    }
    TypeBuilder<T> builder(*info);
    describe(builder);
    TypeRegistry::Instance().Add(std::move(info));
    return true;
}

}  // namespace tarn

// Each library names its own area; types registered elsewhere (tests, tools) fall in "other".
#ifndef TARN_REFLECT_AREA
#define TARN_REFLECT_AREA "other"
#endif

#define TARN_REFLECT_CONCAT_INNER(a, b) a##b
#define TARN_REFLECT_CONCAT(a, b) TARN_REFLECT_CONCAT_INNER(a, b)

// The registration block of a type, written at global scope in the type's .cpp file:
//   TARN_REFLECT(ButtonAnswer, "ButtonAnswer") {
//       type.Base<AutoInjectComponents>().Field("_isCorrect", &ButtonAnswer::_isCorrect);
//   }
#define TARN_REFLECT(Type, Name)                                                                 \
    template <>                                                                                  \
    struct tarn::Reflector<Type> {                                                               \
        static void Describe(::tarn::TypeBuilder<Type>& type);                                   \
    };                                                                                           \
    static const bool TARN_REFLECT_CONCAT(tarnRegistered_, __LINE__) =                           \
        ::tarn::RegisterType<Type>(Name, &::tarn::Reflector<Type>::Describe, TARN_REFLECT_AREA); \
    void tarn::Reflector<Type>::Describe([[maybe_unused]] ::tarn::TypeBuilder<Type>& type)
