#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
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

template <class T>
const FieldCodec& CodecFor();

// ---- plain values

namespace codec_detail {

using json = nlohmann::json;

bool ReadFloat(const json& value, float& out);
bool ReadVector(const json& value, float* out, int count, int required);
bool ReadColor(const json& value, Color& out);

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static std::string Expected() { return "a boolean"; }
    static bool Read(const json& v, bool& out) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    }
    static json Write(bool v) { return v; }
};
template <>
struct ValueTraits<int> {
    static std::string Expected() { return "an integer"; }
    static bool Read(const json& v, int& out) {
        if (!v.is_number_integer()) return false;
        out = v.get<int>();
        return true;
    }
    static json Write(int v) { return v; }
};
template <>
struct ValueTraits<float> {
    static std::string Expected() { return "a number"; }
    static bool Read(const json& v, float& out) { return ReadFloat(v, out); }
    static json Write(float v) { return v; }
};
template <>
struct ValueTraits<std::string> {
    static std::string Expected() { return "a string"; }
    static bool Read(const json& v, std::string& out) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
    static json Write(const std::string& v) { return v; }
};
template <>
struct ValueTraits<Vector2> {
    static std::string Expected() { return "a 2D vector [x, y]"; }
    static bool Read(const json& v, Vector2& out) { return ReadVector(v, &out.x, 2, 2); }
    static json Write(Vector2 v) { return json::array({v.x, v.y}); }
};
template <>
struct ValueTraits<Vector3> {
    static std::string Expected() { return "a 3D vector [x, y, z]"; }
    static bool Read(const json& v, Vector3& out) { return ReadVector(v, &out.x, 3, 2); }
    static json Write(Vector3 v) { return json::array({v.x, v.y, v.z}); }
};
template <>
struct ValueTraits<Color> {
    static std::string Expected() { return "a colour [r, g, b, a] or \"#RRGGBB[AA]\""; }
    static bool Read(const json& v, Color& out) { return ReadColor(v, out); }
    static json Write(Color v) { return json::array({v.r, v.g, v.b, v.a}); }
};

template <class T>
class ValueCodec final : public FieldCodec {
public:
    std::string Expected() const override { return ValueTraits<T>::Expected(); }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        T decoded{};
        if (!ValueTraits<T>::Read(value, decoded)) {
            if (std::is_same_v<T, float> && value.is_number()) {
                scope.Error(pointer,
                            "expected a finite number, got " + value.dump() + ", which is beyond a float");
                return {};
            }
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        return [decoded](void* field, InstantiationContext&) { *static_cast<T*>(field) = decoded; };
    }
    json Encode(const void* field, const WriteScope&) const override {
        return ValueTraits<T>::Write(*static_cast<const T*>(field));
    }
};

template <class E>
class EnumCodec final : public FieldCodec {
public:
    std::string Expected() const override {
        const auto& entries = EnumEntries<E>();
        if (entries.empty()) return "an integer";
        std::string names;
        for (const auto& [name, value] : entries) names += (names.empty() ? "" : ", ") + std::string(name);
        return "one of " + names;
    }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        E decoded{};
        bool ok = false;
        if (value.is_string()) {
            for (const auto& [name, entry] : EnumEntries<E>()) {
                if (name == value.get<std::string>()) {
                    decoded = entry;
                    ok = true;
                }
            }
        } else if (value.is_number_integer()) {
            decoded = static_cast<E>(value.get<int>());
            ok = true;
        }
        if (!ok) {
            scope.Error(pointer, "expected " + Expected() + ", got " + (value.is_string() ? "\"" + value.get<std::string>() + "\"" : JsonKindName(value)));
            return {};
        }
        return [decoded](void* field, InstantiationContext&) { *static_cast<E*>(field) = decoded; };
    }
    json Encode(const void* field, const WriteScope&) const override {
        E v = *static_cast<const E*>(field);
        for (const auto& [name, entry] : EnumEntries<E>()) {
            if (entry == v) return std::string(name);
        }
        return static_cast<int>(v);
    }
};

template <class E>
class ListCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "an array of " + CodecFor<E>().Expected(); }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        if (!value.is_array()) {
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        // A faulty item is left out (its fault reported); its neighbours stay.
        std::vector<FieldApply> items;
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldApply item = CodecFor<E>().Decode(value[i], scope, pointer + "/" + std::to_string(i));
            if (item)
                items.push_back(std::move(item));
        }
        return [items](void* field, InstantiationContext& context) {
            auto& list = *static_cast<std::vector<E>*>(field);
            list.clear();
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
    }
    json Encode(const void* field, const WriteScope& scope) const override {
        json out = json::array();
        for (const auto& item : *static_cast<const std::vector<E>*>(field)) out.push_back(CodecFor<E>().Encode(&item, scope));
        return out;
    }
};

// A record: a plain struct with registered fields, written as a JSON object.
class RecordCodec final : public FieldCodec {
public:
    explicit RecordCodec(std::type_index type) : _type(type) {}
    std::string Expected() const override;
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override;
    json Encode(const void* field, const WriteScope& scope) const override;

private:
    std::type_index _type;
};

// ---- references

// Where a reference points once content is loaded: an asset or template, or a node of the tree
// being loaded (and a component slot on it, -1 for the GameObject itself).
struct ResolvedTarget {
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

template <class T>
TargetRules RulesFor(std::string expected) {
    TargetRules rules;
    rules.assets = std::is_base_of_v<T, DataAsset> || std::is_base_of_v<DataAsset, T> || !std::is_base_of_v<Object, T>;
    rules.templates = std::is_base_of_v<T, ObjectTemplate>;
    rules.gameObject = std::is_base_of_v<T, GameObject>;
    rules.components = std::is_base_of_v<T, Component> || std::is_base_of_v<Component, T> || !std::is_base_of_v<Object, T>;
    rules.fits = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    rules.expected = std::move(expected);
    return rules;
}

// Reads {"asset": path}, {"template": path} or {"object": path[, "component": type]}; null is empty.
bool DecodeTarget(const json& value, LoadScope& scope, const std::string& pointer, const TargetRules& rules,
                  ResolvedTarget& out);

template <class T>
class RefCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "a reference to " + DescribeType(typeid(T), "an object"); }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        ResolvedTarget target;
        if (!DecodeTarget(value, scope, pointer, RulesFor<T>(Expected()), target)) return {};
        return [target](void* field, InstantiationContext& context) {
            *static_cast<Ref<T>*>(field) = Ref<T>(dynamic_cast<T*>(target.Resolve(context)));
        };
    }
    json Encode(const void* field, const WriteScope& scope) const override {
        return scope.ReferenceTo(static_cast<const Ref<T>*>(field)->get());
    }
};

template <class I>
class SlotCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "a reference to an asset or component implementing " + DescribeType(typeid(I), "an interface"); }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        ResolvedTarget target;
        TargetRules rules = RulesFor<I>(Expected());
        rules.assets = rules.components = true;
        rules.templates = rules.gameObject = false;
        if (!DecodeTarget(value, scope, pointer, rules, target)) return {};
        return [target](void* field, InstantiationContext& context) {
            static_cast<InterfaceSlot<I>*>(field)->Set(target.Resolve(context));
        };
    }
    json Encode(const void* field, const WriteScope& scope) const override {
        return scope.ReferenceTo(static_cast<const InterfaceSlot<I>*>(field)->object());
    }
};

// ---- callback lists

using FixedArgument = std::variant<std::monostate, bool, int, float, std::string, ResolvedTarget>;

struct AuthoredCallPlan {
    ResolvedTarget target;
    const OperationInfo* operation = nullptr;
    FixedArgument fixed;
    bool passesArguments = false;
    nlohmann::json source;
};

bool DecodeCall(const json& value, LoadScope& scope, const std::string& pointer,
                const std::vector<std::type_index>& listArguments, AuthoredCallPlan& out);
// Calls the operation with its fixed argument (resolved against the instance's objects).
void InvokeFixed(Object& target, const OperationInfo& operation, const FixedArgument& fixed,
                 const Ref<Object>& fixedObject);
Ref<Object> ResolveFixedObject(const FixedArgument& fixed, const InstantiationContext& context);

template <class... Args>
class CallbackCodec final : public FieldCodec {
public:
    std::string Expected() const override { return "an array of calls {\"target\": ..., \"call\": name[, \"arg\": value]}"; }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        if (!value.is_array()) {
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        // A faulty call is left out (its fault reported); the other calls still run.
        std::vector<AuthoredCallPlan> plans;
        const std::vector<std::type_index> arguments = {std::type_index(typeid(std::decay_t<Args>))...};
        for (std::size_t i = 0; i < value.size(); ++i) {
            AuthoredCallPlan plan;
            if (DecodeCall(value[i], scope, pointer + "/" + std::to_string(i), arguments, plan))
                plans.push_back(std::move(plan));
        }
        return [plans](void* field, InstantiationContext& context) {
            auto& list = *static_cast<CallbackList<Args...>*>(field);
            list.ClearAuthoredCalls();
            for (const auto& plan : plans) {
                Ref<Object> target(plan.target.Resolve(context));
                const OperationInfo* operation = plan.operation;
                if (plan.passesArguments) {
                    list.AddAuthoredCall([target, operation](Args... args) {
                        if (Object* object = target.get()) {
                            void* argv[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
                            operation->invoke(*object, argv);
                        }
                    });
                } else {
                    Ref<Object> fixedObject = ResolveFixedObject(plan.fixed, context);
                    FixedArgument fixed = plan.fixed;
                    list.AddAuthoredCall([target, operation, fixed, fixedObject](Args...) {
                        if (Object* object = target.get()) InvokeFixed(*object, *operation, fixed, fixedObject);
                    });
                }
            }
        };
    }
    json Encode(const void*, const WriteScope&) const override {
        // The calls are compiled into functions at load; content keeps their source instead.
        return json::array();
    }
};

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
    using Codec = CallbackCodec<Args...>;
};

}  // namespace codec_detail

template <class T>
const FieldCodec& CodecFor() {
    using namespace codec_detail;
    if constexpr (std::is_enum_v<T>) {
        static const EnumCodec<T> codec;
        return codec;
    } else if constexpr (IsVector<T>::value) {
        static const ListCodec<typename IsVector<T>::Element> codec;
        return codec;
    } else if constexpr (IsRef<T>::value) {
        static const RefCodec<typename IsRef<T>::Target> codec;
        return codec;
    } else if constexpr (IsSlot<T>::value) {
        static const SlotCodec<typename IsSlot<T>::Interface> codec;
        return codec;
    } else if constexpr (IsCallbackList<T>::value) {
        static const typename IsCallbackList<T>::Codec codec;
        return codec;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
        static const ValueCodec<T> codec;
        return codec;
    } else {
        static_assert(!IsSharedPtr<T>::value,
                      "a shared_ptr field needs the codec its type declares: include that type's header");
        static const RecordCodec codec{std::type_index(typeid(T))};
        return codec;
    }
}

}  // namespace tarn
