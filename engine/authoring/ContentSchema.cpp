/*
 * Builds one JSON Schema for content files from the registered types. Each type's fields become a
 * definition named "fields." plus the type's name, and an object that names its type is sent to
 * that definition by an if/then case. Shapes used in several places sit in "$defs" and are tied
 * together by name, so renaming one means changing each "$ref" to it. The top level looks only at
 * "kind" and passes the file on to the matching "file." definition. Separately, a static
 * registration has the stored schema file checked along with the content.
 */
#include "engine/authoring/ContentSchema.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDocumentKind.h"
#include "engine/content/ContentFileKind.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace tarn {

namespace {

using json = nlohmann::json;

// Sorting by name keeps the written schema independent of the order in which the registry lists
// its types.
std::vector<const TypeInfo*> SortedTypes() {
    std::vector<const TypeInfo*> types = TypeRegistry::Instance().All();
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return types;
}

// The codec gives the shape of the value; the description is set here over any the codec supplied.
// An undescribed field falls back to the codec's own words for what it expects.
json FieldSchema(const FieldInfo& field) {
    json schema = field.codec->Schema();
    schema["description"] = field.description.empty() ? field.codec->Expected() : field.description;
    return schema;
}

// A type's fields with its bases' (a derived field of the same name wins), as one closed object.
json FieldsOf(const TypeInfo& type) {
    json properties = json::object();
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* at = &type; at; at = at->base)
        chain.push_back(at);
    // The chain was gathered from the type up to its root, so walking it backwards writes base
    // fields first and lets a derived field replace one of the same name.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const FieldInfo& field : (*it)->fields)
            properties[field.name] = FieldSchema(field);
    }
    // Base fields have to be merged in rather than referenced: "additionalProperties" false sees
    // only the "properties" beside it and would refuse keys allowed elsewhere.
    json out = {{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
    if (!type.description.empty())
        out["description"] = type.description;
    return out;
}

json Names(const std::vector<const TypeInfo*>& types) {
    json names = json::array();
    for (const TypeInfo* type : types)
        names.push_back(type->name);
    return names;
}

// {"type": one of `types`, "fields": the fields of that type}, plus the keys of `extra`.
json TypedObject(const std::vector<const TypeInfo*>& types, json extra, bool typeRequired) {
    // "type" and "fields" are set after the extra keys and would replace extras of those names.
    // Here "fields" need only be an object; the cases below check what is in it.
    json properties = std::move(extra);
    properties["type"] = {{"enum", Names(types)}};
    properties["fields"] = {{"type", "object"}};
    json out = {{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
    if (typeRequired)
        out["required"] = {"type"};
    json cases = json::array();
    for (const TypeInfo* type : types) {
        // The "required" in the condition is needed because "properties" also accepts an object
        // that lacks the key. Without it, an object with no type would match each case and have to
        // satisfy the fields of all types at once.
        cases.push_back(
            {{"if", {{"properties", {{"type", {{"const", type->name}}}}}, {"required", {"type"}}}},
             {"then", {{"properties", {{"fields", {{"$ref", "#/$defs/fields." + type->name}}}}}}}});
    }
    // An empty "allOf" is not valid in JSON Schema, so the key is left out when there are no
    // types.
    if (!cases.empty())
        out["allOf"] = std::move(cases);
    return out;
}

json NumberList(int least, int most) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", least}, {"maxItems", most}};
}

// Accepts a list or an object with named axes. Vector(1, {"x", "y", "z"}) takes a list of one to
// three numbers, or an object such as {"y": 90}, where each axis may be left out.
json Vector(int least, const std::vector<const char*>& axes) {
    json properties = json::object();
    for (const char* axis : axes)
        properties[axis] = {{"type", "number"}};
    return {{"anyOf", json::array({NumberList(least, static_cast<int>(axes.size())),
                                   {{"type", "object"},
                                    {"properties", std::move(properties)},
                                    {"additionalProperties", false}}})}};
}

// Children refer back to this definition by name, which lets a finite schema describe a tree of
// any depth.
json Node() {
    json properties = {
        {"name", {{"type", "string"}, {"description", "the object's name; object paths are made of names"}}},
        {"tag", {{"type", "string"}}},
        {"active", {{"type", "boolean"}, {"description", "false: the object starts inactive"}}},
        {"position", {{"$ref", "#/$defs/vector3"}}},
        {"scale", {{"$ref", "#/$defs/vector3"}}},
        {"rotation", Vector(1, {"x", "y", "z"})},
        {"transform", {{"$ref", "#/$defs/transform"}}},
        {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/node"}}}}},
    };
    return {{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

// Closes the object, so the two keys that any content file may have are added here. "kind" accepts
// any value at this point because the top level has already matched it.
json FileOf(json properties, json required, const char* description) {
    properties["$schema"] = {{"type", "string"}};
    properties["kind"] = json::object();
    return {{"type", "object"},
            {"properties", std::move(properties)},
            {"required", std::move(required)},
            {"additionalProperties", false},
            {"description", description}};
}

// The schema beside the content is for editors, not a content file: checking the folder reads it
// as JSON only (whether it is up to date is a test of the source tree).
const bool kRegistered =
    ContentFileKinds::Register({"content schema", kContentSchemaFile,
                                [](Runtime& runtime, const std::string& path, ContentErrors& errors) {
                                    std::filesystem::path root;
                                    // Without a content library the root stays empty, and the path
                                    // is then taken from the working directory.
                                    if (const ContentLibrary* content = ContentLibrary::Of(runtime))
                                        root = content->root();
                                    std::ifstream in(root / path, std::ios::binary);
                                    if (!in.is_open()) {
                                        errors.push_back({path, "", "cannot read the file"});
                                        return;
                                    }
                                    std::ostringstream text;
                                    text << in.rdbuf();
                                    json document;
                                    // The parsed document is dropped; only the errors added while
                                    // parsing count.
                                    ParseJsonText(text.str(), path, document, errors);
                                }});

}  // namespace

std::string ContentSchemaText() {
    const std::vector<const TypeInfo*> types = SortedTypes();
    const TypeInfo* transform = TypeRegistry::Instance().Find(typeid(Transform));
    std::vector<const TypeInfo*> assets, components, transforms;
    std::set<std::string> operations;
    for (const TypeInfo* type : types) {
        // Operations are gathered before types without a factory are skipped, so a call can name
        // an operation that only such a base declares. The set removes duplicates and sorts the
        // names.
        for (const OperationInfo& operation : type->operations)
            operations.insert(operation.name);
        if (!type->factory)
            continue;
        if (type->category == TypeCategory::Asset) {
            assets.push_back(type);
        } else if (type->category == TypeCategory::Component) {
            (transform && type->IsA(*transform) ? transforms : components).push_back(type);
        }
    }

    json defs = json::object();
    // Types without a factory get a definition as well.
    for (const TypeInfo* type : types)
        defs["fields." + type->name] = FieldsOf(*type);
    defs["vector2"] = Vector(2, {"x", "y"});
    defs["vector3"] = Vector(2, {"x", "y", "z"});
    defs["color"] = {
        {"anyOf", json::array({{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
                               NumberList(3, 4)})}};
    // The property counts apply to objects only, so null passes, while an empty object or one with
    // three keys is refused.
    defs["reference"] = {
        {"description",
         "null, or {\"asset\": path}, {\"template\": path} or {\"object\": path[, \"component\": type]}"},
        {"type", json::array({"object", "null"})},
        {"properties",
         {{"asset",
           {{"type", "string"}, {"description", "a content file without .json (\"Events/OnPlayLevel\")"}}},
          {"template", {{"type", "string"}, {"description", "a template file without .json"}}},
          {"object",
           {{"type", "string"},
            {"description", "an object path in this template or scene (\"Root/Child\")"}}},
          {"component", {{"enum", Names(types)}, {"description", "which component of the object"}}}}},
        {"additionalProperties", false},
        {"minProperties", 1},
        {"maxProperties", 2}};
    // "arg" has a description but no type, so any value is accepted for it.
    defs["call"] = {{"type", "object"},
                    {"description", "an operation of the target called when the list runs"},
                    {"properties",
                     {{"target", {{"$ref", "#/$defs/reference"}}},
                      {"call", {{"enum", operations}}},
                      {"arg", {{"description", "the operation's fixed argument"}}}}},
                    {"required", {"target", "call"}},
                    {"additionalProperties", false}};
    defs["node"] = Node();
    defs["component"] = TypedObject(components, {{"enabled", {{"type", "boolean"}}}}, true);
    // A transform may leave out "type". No case applies then, and "fields" is checked only for
    // being an object.
    defs["transform"] = TypedObject(transforms, json::object(), false);
    defs["file.asset"] = FileOf({{"type", {{"enum", Names(assets)}}}, {"fields", {{"type", "object"}}}},
                                {"type"}, "An asset: one value of a registered asset type.");
    // The asset's fields follow its type.
    json assetCases = TypedObject(assets, json::object(), true)["allOf"];
    if (!assetCases.is_null())
        defs["file.asset"]["allOf"] = std::move(assetCases);
    defs["file.template"] = FileOf({{"root", {{"$ref", "#/$defs/node"}}}}, {"root"},
                                   "A template: a tree of objects made as often as it is used.");
    defs["file.scene"] = FileOf({{"roots", {{"type", "array"}, {"items", {{"$ref", "#/$defs/node"}}}}}},
                                {"roots"}, "A scene: the trees of objects a screen starts with.");

    json kinds = {"asset", "scene", "template"};
    for (const ContentDocumentKind* kind : ContentDocumentKinds::All()) {
        // A kind without a schema is also missing from the list of allowed kinds, so the finished
        // schema refuses its files.
        if (!kind->schema)
            continue;
        json schema;
        kind->schema(schema);
        // The kind's schema is used whole, without FileOf. If it is closed, it must itself allow
        // "kind" and, where files use it, "$schema".
        defs["file." + kind->name] = std::move(schema);
        kinds.push_back(kind->name);
    }
    std::vector<std::string> kindNames = kinds.get<std::vector<std::string>>();
    std::sort(kindNames.begin(), kindNames.end());
    json cases = json::array();
    for (const std::string& kind : kindNames) {
        cases.push_back({{"if", {{"properties", {{"kind", {{"const", kind}}}}}, {"required", {"kind"}}}},
                         {"then", {{"$ref", "#/$defs/file." + kind}}}});
    }
    // The top level is not closed: it declares only "kind", so "additionalProperties" false here
    // would refuse all other keys of a file. Closing is left to the "file." definitions.
    json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                   {"title", "Tarn content file"},
                   {"description", "Written by tarn-game --schema from the game's type registry."},
                   {"type", "object"},
                   {"properties", {{"kind", {{"enum", kindNames}}}}},
                   {"required", {"kind"}},
                   {"allOf", std::move(cases)},
                   {"$defs", std::move(defs)}};
    // This json type keeps object keys sorted, so the same registry gives the same text and the
    // result can be compared with a stored copy.
    return schema.dump(2) + "\n";
}

}  // namespace tarn
