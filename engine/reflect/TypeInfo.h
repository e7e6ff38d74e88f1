#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace tarn {

class FieldCodec;

// Where a type's own rules report what its authored values cannot play as (a level without
// stages): `field` is a JSON pointer below the object's "fields" ("_arrStages", "_levels/0").
class ValueCheck {
public:
    virtual ~ValueCheck() = default;
    virtual void Fault(const std::string& field, const std::string& message) = 0;
    // Whether the content folder holds the content file `path` ("Scenes/Home").
    virtual bool HasContent(const std::string& path) const = 0;
};

enum class TypeCategory { Component, Asset, GameObject, Record };

// An authored field: its name as content writes it, how its value is read from and written to
// JSON, and how to reach it inside an owner of the declaring type.
struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // Calls `use` with the address of the field's value inside `owner` (a pointer to the declaring
    // type); for properties, with a temporary that is written back through the setter afterwards.
    std::function<void(void* owner, const std::function<void(void*)>& use)> access;
    // One line for designers, shown by the generated reference and schema; empty when unwritten.
    std::string description;
};

// A fixed argument an authored call can carry.
enum class ArgKind { None, Bool, Int, Float, String, Object };

// An operation content may call: no argument, one fixed argument, or the arguments of the
// CallbackList that calls it. Parameters are compared by type when content is loaded.
struct OperationInfo {
    std::string name;
    std::vector<std::type_index> params;
    ArgKind fixedKind = ArgKind::None;
    // For an object parameter: whether an object fits it.
    bool acceptsGameObject = false;
    std::function<bool(const Object*)> acceptsObject;
    std::string objectTypeName;
    std::function<void(Object& target, Object* argument)> invokeWithObject;
    // `argv[i]` points to a value of the decayed type of parameter i.
    std::function<void(Object& target, void* const* argv)> invoke;
    std::string description;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeCategory category = TypeCategory::Record;
    std::type_index baseType = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Object>()> factory;
    // For records: a fresh default value (used to check and encode them).
    std::function<std::shared_ptr<void>()> newRecord;
    std::function<bool(const Object*)> isInstance;
    // From an Object to the address of this type inside it (for field access).
    std::function<void*(Object*)> fromObject;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Rules over a decoded instance (its references into a tree are empty), run at load time.
    std::vector<std::function<void(const Object&, ValueCheck&)>> checks;
    // Which part of the code declares the type ("engine", "game"): the reference's page for it.
    std::string area;
    std::string description;

    // Load-time lookups through the base types; never used while the game runs.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** declaringType = nullptr) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    // Every overload of a name, most derived type first.
    std::vector<const OperationInfo*> FindOperations(std::string_view operationName) const;
    bool IsA(const TypeInfo& other) const;
    // A default instance made once, for load-time questions such as "does it implement I".
    const Object* Prototype() const;

private:
    mutable std::unique_ptr<Object> _prototype;
};

// Every reflected type, registered once by the block next to its class.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The most derived registered type of an object.
    const TypeInfo* TypeOf(const Object& object) const;
    std::vector<const TypeInfo*> All() const;

private:
    void LinkBases() const;
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    mutable bool _linked = false;
};

// The registered name of a type, else its C++ name without namespaces, else `fallback`.
std::string DescribeType(std::type_index type, const char* fallback);
// The C++ name of a type with its namespaces ("Tarn_Popup::TarnPopupContainer").
std::string DescribeFullType(std::type_index type);

}  // namespace tarn
