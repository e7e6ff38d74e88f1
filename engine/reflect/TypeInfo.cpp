/*
 * Keeps the table of reflected types and answers lookups by name, by C++ type or by object.
 * Registration only stores a type and marks the base links stale; the registry's lookups relink
 * them first, and the member searches then walk from a type up its base chain.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/core/Log.h"

namespace tarn {

// The nearest type wins, so a derived field hides a base field of the same name. The declaring
// type matters because the field's access casts its owner pointer to that type, not to the type
// searched from.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** declaringType) const {
    for (const TypeInfo* at = this; at; at = at->base) {
        for (const auto& field : at->fields) {
            if (field.name == fieldName) {
                if (declaringType) *declaringType = at;
                return &field;
            }
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const TypeInfo* at = this; at; at = at->base) {
        for (const auto& operation : at->operations) {
            if (operation.name == operationName) return &operation;
        }
    }
    return nullptr;
}

std::vector<const OperationInfo*> TypeInfo::FindOperations(std::string_view operationName) const {
    std::vector<const OperationInfo*> found;
    for (const TypeInfo* at = this; at; at = at->base) {
        for (const auto& operation : at->operations) {
            if (operation.name == operationName) found.push_back(&operation);
        }
    }
    return found;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* at = this; at; at = at->base) {
        if (at == &other) return true;
    }
    return false;
}

const Object* TypeInfo::Prototype() const {
    if (!_prototype && factory) _prototype = factory();
    return _prototype.get();
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    TypeInfo& added = *info;
    if (_byName.count(added.name)) Log::Error("type '" + added.name + "' is registered twice");
    // After a duplicate name, lookups by name find the later registration, while both entries stay
    // owned by the list.
    _byName[added.name] = &added;
    _byType[added.type] = &added;
    _types.push_back(std::move(info));
    _linked = false;
    return added;
}

// Bases are linked lazily because static initialisation order across source files is unspecified,
// so a derived type may register before its base. A base type that isn't registered leaves the
// link null, which ends the chain walks.
void TypeRegistry::LinkBases() const {
    if (_linked) return;
    for (const auto& info : _types) {
        auto found = _byType.find(info->baseType);
        info->base = found == _byType.end() ? nullptr : found->second;
    }
    _linked = true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    LinkBases();
    auto found = _byName.find(std::string(name));
    return found == _byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    LinkBases();
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
    LinkBases();
    // typeid on a reference yields the dynamic type, and the match is exact.
    auto found = _byType.find(std::type_index(typeid(object)));
    return found == _byType.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    LinkBases();
    std::vector<const TypeInfo*> all;
    for (const auto& info : _types) all.push_back(info.get());
    return all;
}

}  // namespace tarn
