/*
 * Chooses, at compile time, a codec that moves a C++ field to and from JSON, reaching the field
 * through an untyped pointer. CodecFor inspects the field's type and returns a shared codec
 * object; the small templates here supply the typed part as function pointers, so the codec
 * classes themselves need not be templates. Loading has two stages: Decode turns JSON into a
 * FieldApply step, and that step later writes the field with an InstantiationContext, when
 * references can be turned into objects. The void pointers carry no type check, so a codec must
 * only be given fields of the type it was built for.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/TypeInfo.h"

namespace tarn {

// A type may supply its own codec by specializing this template. The specialization has to be
// visible before the first use for that type, or the general version below is instantiated
// instead.
template <class T>
const FieldCodec& CodecFor();

// ---- plain values

namespace codec_detail {

using json = nlohmann::json;

bool ReadFloat(const json& value, float& out);
bool ReadVector(const json& value, float* out, int count, int required);
bool ReadColor(const json& value, Color& out);

// bool, int, float, std::string, Vector2, Vector3 and Color: one codec each, in Codecs.cpp.
template <class T>
const FieldCodec& ValueCodec();
// These specializations must match the list of plain types tested in CodecFor. The primary
// template has no body, so a type added there but not here compiles and then fails to link.
template <>
const FieldCodec& ValueCodec<bool>();
template <>
const FieldCodec& ValueCodec<int>();
template <>
const FieldCodec& ValueCodec<float>();
template <>
const FieldCodec& ValueCodec<std::string>();
template <>
const FieldCodec& ValueCodec<Vector2>();
template <>
const FieldCodec& ValueCodec<Vector3>();
template <>
const FieldCodec& ValueCodec<Color>();

// The codecs below read and write JSON in Codecs.cpp; the templates only hand them what they need
// to know of the C++ type, so a type's registration block compiles without the JSON library.

class EnumCodec final : public FieldCodec {
public:
    using Entries = std::vector<std::pair<std::string_view, int>>;
    using Store = void (*)(void* field, int value);
    using Load = int (*)(const void* field);

    // The name views are stored, not copied to strings, so the characters behind them must outlive
    // the codec.
    EnumCodec(Entries entries, Store store, Load load) : _entries(std::move(entries)), _store(store), _load(load) {}
    std::string Expected() const override;
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override;
    json Encode(const void* field, const WriteScope& scope) const override;
    json Schema() const override;
    const Entries& entries() const { return _entries; }

private:
    Entries _entries;
    Store _store;
    Load _load;
};

// Builds one codec per enum type on first use and shares it afterwards. The two captureless
// lambdas are the only code that knows E; they convert to the plain function pointers the codec
// stores. Values travel as int, so each enumerator must fit in one.
template <class E>
const EnumCodec& EnumCodecFor() {
    static const EnumCodec codec(
        [] {
            EnumCodec::Entries entries;
            for (const auto& [name, value] : EnumEntries<E>()) entries.emplace_back(name, static_cast<int>(value));
            return entries;
        }(),
        [](void* field, int value) { *static_cast<E*>(field) = static_cast<E>(value); },
        [](const void* field) { return static_cast<int>(*static_cast<const E*>(field)); });
    return codec;
}

// How a list codec reaches the items of a std::vector of one element type.
struct ListAccess {
    // All three functions take the address of the whole vector, and it must be a vector of the
    // same element type that ListAccessFor was instantiated with.
    std::size_t (*size)(const void* list);
    // Calls `use` with the address of an item (of a copy for std::vector<bool>, which has none).
    void (*item)(const void* list, std::size_t index, const std::function<void(const void*)>& use);
    // Replaces the items with new ones made by the decoded steps.
    void (*fill)(void* list, const std::vector<FieldApply>& items, InstantiationContext& context);
};

template <class E>
ListAccess ListAccessFor() {
    ListAccess access;
    access.size = [](const void* list) { return static_cast<const std::vector<E>*>(list)->size(); };
    if constexpr (std::is_same_v<E, bool>) {
        // The address passed on here is that of a local copy, so it is valid only during the call
        // to use and must not be kept.
        access.item = [](const void* list, std::size_t index, const std::function<void(const void*)>& use) {
            const bool item = (*static_cast<const std::vector<bool>*>(list))[index];
            use(&item);
        };
    } else {
        access.item = [](const void* list, std::size_t index, const std::function<void(const void*)>& use) {
            use(&(*static_cast<const std::vector<E>*>(list))[index]);
        };
    }
    access.fill = [](void* field, const std::vector<FieldApply>& items, InstantiationContext& context) {
        auto& list = *static_cast<std::vector<E>*>(field);
        // Clearing before resizing makes every item freshly value-initialized. With resize alone,
        // a list of three being refilled with two would keep the old contents of both, and
        // anything a step doesn't write would show through.
        list.clear();
        // The full size is set before any step runs, so the vector doesn't reallocate while a step
        // holds the address of an item.
        list.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                // std::vector<bool> hands out proxies, not addresses.
                bool item = false;
                items[i](&item, context);
                list[i] = item;
            } else {
                items[i](&list[i], context);
            }
        }
    };
    return access;
}

class ListCodec final : public FieldCodec {
public:
    // The element codec is held by reference and must outlive this one. CodecFor passes codecs
    // with static storage.
    ListCodec(const FieldCodec& element, ListAccess access) : _element(element), _access(access) {}
    std::string Expected() const override;
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override;
    json Encode(const void* field, const WriteScope& scope) const override;
    json Schema() const override;

private:
    const FieldCodec& _element;
    ListAccess _access;
};

// A record: a plain struct with registered fields, written as a JSON object.
class RecordCodec final : public FieldCodec {
public:
    // Only the type's identity is kept, so creating this codec does not instantiate codecs for the
    // record's fields. A record can therefore hold a list of its own type without endless
    // recursion.
    explicit RecordCodec(std::type_index type) : _type(type) {}
    std::string Expected() const override;
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override;
    json Encode(const void* field, const WriteScope& scope) const override;
    json Schema() const override;

private:
    std::type_index _type;
};

// ---- references

// Where a reference points once content is loaded: an asset or template, or a node of the tree
// being loaded (and a component slot on it, -1 for the GameObject itself).
struct ResolvedTarget {
    // A target is either a direct object or a position in the tree. Positions are indices because
    // the objects of an instance are known only once its context exists; Resolve makes the
    // translation. For example, node 2 with slot 0 is the first component slot on node 2, and node
    // 2 with slot -1 is that GameObject itself.
    Object* loaded = nullptr;
    int node = -1;
    int slot = -1;
    const TypeInfo* type = nullptr;

    Object* Resolve(const InstantiationContext& context) const;
};

// What a reference field accepts: which forms, and which objects fit it.
struct TargetRules {
    bool assets = false;
    bool templates = false;
    bool gameObject = false;
    bool components = false;
    std::function<bool(const Object*)> fits;
    std::string expected;
};

// Derives the accepted forms from T's place in the class hierarchy, so T must be a complete type
// here. T may be wider than a category (a common base) or narrower (one concrete asset class).
template <class T>
TargetRules RulesFor(std::string expected) {
    TargetRules rules;
    // A T that does not derive from Object is taken as an interface, which an asset or a component
    // may implement. Such a T therefore enables both forms, while GameObject itself enables only
    // gameObject unless it is also a base of the other categories.
    rules.assets = std::is_base_of_v<T, DataAsset> || std::is_base_of_v<DataAsset, T> || !std::is_base_of_v<Object, T>;
    rules.templates = std::is_base_of_v<T, ObjectTemplate>;
    rules.gameObject = std::is_base_of_v<T, GameObject>;
    rules.components = std::is_base_of_v<T, Component> || std::is_base_of_v<Component, T> || !std::is_base_of_v<Object, T>;
    // The flags only say which forms can possibly fit; this checks the actual object. The dynamic
    // cast also works sideways, from Object to an interface unrelated to it, and yields false for
    // null.
    rules.fits = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    rules.expected = std::move(expected);
    return rules;
}

// Reads {"asset": path}, {"template": path} or {"object": path[, "component": type]}; null is empty.
bool DecodeTarget(const json& value, LoadScope& scope, const std::string& pointer, const TargetRules& rules,
                  ResolvedTarget& out);

// A Ref<T> field, or an InterfaceSlot<I> field (any asset or component implementing I).
class ReferenceCodec final : public FieldCodec {
public:
    struct Access {
        // A type_index has no default constructor, so void stands in until RefAccess or SlotAccess
        // sets the real target.
        std::type_index target = typeid(void);
        bool interfaceSlot = false;
        // A function rather than finished rules, because the expected text is supplied by the
        // caller when the rules are built.
        TargetRules (*rules)(std::string expected) = nullptr;
        void (*store)(void* field, Object* object) = nullptr;
        const Object* (*load)(const void* field) = nullptr;
    };

    explicit ReferenceCodec(Access access) : _access(access) {}
    std::string Expected() const override;
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override;
    json Encode(const void* field, const WriteScope& scope) const override;
    json Schema() const override;

private:
    Access _access;
};

// Describes a Ref<T> field to the codec. T must derive from Object, since load returns the held
// pointer as an Object.
template <class T>
ReferenceCodec::Access RefAccess() {
    ReferenceCodec::Access access;
    access.target = typeid(T);
    access.rules = &RulesFor<T>;
    // An object that is not a T becomes a null pointer in the cast, so the field ends up with a
    // Ref built from null rather than a mistyped pointer.
    access.store = [](void* field, Object* object) { *static_cast<Ref<T>*>(field) = Ref<T>(dynamic_cast<T*>(object)); };
    access.load = [](const void* field) -> const Object* { return static_cast<const Ref<T>*>(field)->get(); };
    return access;
}

template <class I>
ReferenceCodec::Access SlotAccess() {
    ReferenceCodec::Access access;
    access.target = typeid(I);
    access.interfaceSlot = true;
    access.rules = &RulesFor<I>;
    access.store = [](void* field, Object* object) { static_cast<InterfaceSlot<I>*>(field)->Set(object); };
    access.load = [](const void* field) -> const Object* { return static_cast<const InterfaceSlot<I>*>(field)->object(); };
    return access;
}

// ---- callback lists

using FixedArgument = std::variant<std::monostate, bool, int, float, std::string, ResolvedTarget>;

// The decoded form of one call, not yet tied to an instance. When passesArguments is true the
// callback's own arguments are forwarded and fixed is ignored; otherwise fixed is used, with
// monostate as its default.
struct AuthoredCallPlan {
    ResolvedTarget target;
    const OperationInfo* operation = nullptr;
    FixedArgument fixed;
    bool passesArguments = false;
};

bool DecodeCall(const json& value, LoadScope& scope, const std::string& pointer,
                const std::vector<std::type_index>& listArguments, AuthoredCallPlan& out);
// Calls the operation with its fixed argument (resolved against the instance's objects).
void InvokeFixed(Object& target, const OperationInfo& operation, const FixedArgument& fixed,
                 const Ref<Object>& fixedObject);
Ref<Object> ResolveFixedObject(const FixedArgument& fixed, const InstantiationContext& context);

// Turns decoded plans into callbacks on one instance's list. Args must be exactly those of the
// field's CallbackList, since the cast below relies on it.
template <class... Args>
void ApplyCallPlans(void* field, const std::vector<AuthoredCallPlan>& plans, InstantiationContext& context) {
    auto& list = *static_cast<CallbackList<Args...>*>(field);
    // Authored calls are replaced, not added to, so applying the same plans twice does not make
    // each call fire twice.
    list.ClearAuthoredCalls();
    for (const auto& plan : plans) {
        // Resolved now, while the context is at hand; the callbacks run later and must not refer
        // to it. They capture the Ref by value and test it on each call, so a target that is null
        // by then is skipped.
        Ref<Object> target(plan.target.Resolve(context));
        const OperationInfo* operation = plan.operation;
        if (plan.passesArguments) {
            list.AddAuthoredCall([target, operation](Args... args) {
                if (Object* object = target.get()) {
                    // Packs the address of each argument in declaration order. A list with int and
                    // float gives the int's address, the float's address, then null. The trailing
                    // null keeps the array non-empty when there are no arguments, as C++ has no
                    // zero-length arrays. The casts remove const so that const arguments fit too.
                    void* argv[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
                    operation->invoke(*object, argv);
                }
            });
        } else {
            // A fixed argument may itself be a reference into the tree, so it is resolved per
            // instance here and carried beside the plan's value. Both are copied into the
            // callback, which can outlive the plans; operation stays a raw pointer and must
            // outlive the list.
            Ref<Object> fixedObject = ResolveFixedObject(plan.fixed, context);
            FixedArgument fixed = plan.fixed;
            // The callback's own arguments are left unnamed and dropped; the operation sees the
            // fixed one.
            list.AddAuthoredCall([target, operation, fixed, fixedObject](Args...) {
                if (Object* object = target.get()) InvokeFixed(*object, *operation, fixed, fixedObject);
            });
        }
    }
}

class CallbackCodec final : public FieldCodec {
public:
    using Apply = void (*)(void* field, const std::vector<AuthoredCallPlan>& plans, InstantiationContext& context);

    CallbackCodec(std::vector<std::type_index> arguments, Apply apply) : _arguments(std::move(arguments)), _apply(apply) {}
    std::string Expected() const override { return "an array of calls {\"target\": ..., \"call\": name[, \"arg\": value]}"; }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override;
    // The calls are compiled into functions at load; content keeps their source instead.
    json Encode(const void* field, const WriteScope& scope) const override;
    json Schema() const override;

private:
    std::vector<std::type_index> _arguments;
    Apply _apply;
};

// These traits match exact types only: a const vector, or one with a custom allocator, is not
// recognized. A match also exposes the inner type for CodecFor to use.
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSlot : std::false_type {};
template <class I>
struct IsSlot<InterfaceSlot<I>> : std::true_type {
    using Interface = I;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsCallbackList : std::false_type {};
template <class... Args>
struct IsCallbackList<CallbackList<Args...>> : std::true_type {
    // Decay strips references and const, so an argument declared as a const std::string reference
    // is listed as std::string.
    static std::vector<std::type_index> Arguments() { return {std::type_index(typeid(std::decay_t<Args>))...}; }
    // Uses the undecayed Args, because the field's real type includes their references and const.
    static constexpr CallbackCodec::Apply kApply = &ApplyCallPlans<Args...>;
};

}  // namespace codec_detail

// Picks the codec by testing the type's shape from top to bottom. Each static codec is built on
// first use, and every later call for the same type returns the same object.
template <class T>
const FieldCodec& CodecFor() {
    using namespace codec_detail;
    if constexpr (std::is_enum_v<T>) {
        return EnumCodecFor<T>();
    } else if constexpr (IsVector<T>::value) {
        using Element = typename IsVector<T>::Element;
        // Calls itself for the element, so nested lists work: a vector of vectors of int builds
        // the inner list codec first, which in turn uses the int codec. The inner codec is
        // complete before the outer one and is destroyed after it.
        static const ListCodec codec(CodecFor<Element>(), ListAccessFor<Element>());
        return codec;
    } else if constexpr (IsRef<T>::value) {
        static const ReferenceCodec codec(RefAccess<typename IsRef<T>::Target>());
        return codec;
    } else if constexpr (IsSlot<T>::value) {
        static const ReferenceCodec codec(SlotAccess<typename IsSlot<T>::Interface>());
        return codec;
    } else if constexpr (IsCallbackList<T>::value) {
        static const CallbackCodec codec(IsCallbackList<T>::Arguments(), IsCallbackList<T>::kApply);
        return codec;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
        return ValueCodec<T>();
    } else {
        // The condition depends on T, so it is evaluated only for types that reach this branch. It
        // stops a shared_ptr from being taken for a record when its own specialization is not
        // visible.
        static_assert(!IsSharedPtr<T>::value,
                      "a shared_ptr field needs the codec its type declares: include that type's header");
        // Whatever matched no earlier branch is treated as a record, with no compile-time check
        // that its fields are registered.
        static const RecordCodec codec{std::type_index(typeid(T))};
        return codec;
    }
}

}  // namespace tarn
