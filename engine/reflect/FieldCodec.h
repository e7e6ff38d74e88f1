#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectTemplate.h"

namespace tarn {

class DataAsset;
class Object;
class Runtime;
struct TypeInfo;

// What a field's decoder may ask of the content being loaded. Object paths name objects of the
// template or scene being loaded ("Root/Child"); they are resolved to node indices at load time
// so that nothing is looked up by name while the game runs.
class LoadScope {
public:
    virtual ~LoadScope() = default;
    virtual void Error(const std::string& pointer, const std::string& message) = 0;
    // Loads on demand; nullptr when there is no such asset or template (the caller reports it).
    virtual DataAsset* FindAsset(const std::string& path) = 0;
    virtual ObjectTemplate* FindTemplate(const std::string& path) = 0;
    virtual const TypeInfo* TypeOfAsset(const DataAsset& asset) const = 0;
    // Whether object paths can be resolved here (inside a template or scene, not in an asset).
    virtual bool hasObjects() const = 0;
    // The node index of an object path, or -1.
    virtual int FindNode(const std::string& path) const = 0;
    // Types of a node's components in order; index 0 is its transform.
    virtual const std::vector<const TypeInfo*>& NodeComponentTypes(int node) const = 0;
    // For fields that name a file of the content folder that is not content JSON (a sound): the
    // file's place on disk, or empty with the reason it is refused.
    virtual std::filesystem::path ContentFile(const std::string& path, std::string& reason) {
        reason = "no content folder to find '" + path + "' in";
        return {};
    }
    // For a template that the field at `pointer` builds as soon as its object wakes: a flag that
    // reads true once that reference is cut because it closes a loop of templates building each
    // other without end (the fault is reported when it is cut).
    virtual std::shared_ptr<const bool> Spawns(const ObjectTemplate& spawned, const std::string& pointer) {
        (void)spawned, (void)pointer;
        return std::make_shared<const bool>(false);
    }
    // The runtime content is loaded for (where shared copies of loaded files are kept); may be none.
    virtual Runtime* runtime() const { return nullptr; }
};

// Applies a decoded value to a field of a new instance; `context` holds the instance's objects
// (empty for assets).
using FieldApply = std::function<void(void* field, InstantiationContext& context)>;

// Turns authored values back into JSON, with the paths that name objects and assets.
class WriteScope {
public:
    virtual ~WriteScope() = default;
    virtual nlohmann::json ReferenceTo(const Object* object) const = 0;
};

// Reads and writes one C++ field type. Decoding happens once at load and yields an apply step,
// so instantiating a template only copies values and indexes into the new tree.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    // What the value must be, for error messages ("an integer").
    virtual std::string Expected() const = 0;
    // Returns an empty function after reporting errors through the scope.
    virtual FieldApply Decode(const nlohmann::json& value, LoadScope& scope, const std::string& pointer) const = 0;
    virtual nlohmann::json Encode(const void* field, const WriteScope& scope) const = 0;
    // The JSON Schema of the values Decode accepts, for editors; shared shapes are "$ref"s into
    // the "$defs" of the content schema ("#/$defs/reference"). Any value unless a codec says more.
    virtual nlohmann::json Schema() const;
};

std::string JsonKindName(const nlohmann::json& value);

}  // namespace tarn
