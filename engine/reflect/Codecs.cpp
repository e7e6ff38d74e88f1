/*
 * Turns JSON content into values of reflected fields and back, and describes the accepted JSON as
 * schemas. Decoding has two stages: a codec checks the JSON, reports faults to the LoadScope under
 * a pointer to the faulty place, and returns a FieldApply that later writes the value into a
 * field. An empty FieldApply means the value was refused; lists and records leave that part out
 * and go on. References to objects decode to node and slot indices, which are turned into pointers
 * only when a FieldApply runs with its InstantiationContext. List and record codecs nest by
 * calling the codecs of their elements and fields.
 */
#include "engine/reflect/Codecs.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

namespace tarn {

// The names carry their article so that they fit after "got " in error messages. Integers and
// floats are told apart because an int field refuses 1.0, which the parser stores as a float.
std::string JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

std::string DescribeFullType(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence free as the deleter. Where it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string DescribeType(std::type_index type, const char* fallback) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return info->name;
    std::string name = DescribeFullType(type);
    if (name.empty()) return fallback;
    // Cuts the namespaces off the type but leaves those of its template arguments, as the search
    // runs backwards from the first '<': a::Box<b::Item> becomes Box<b::Item>. Without a '<' it
    // runs from the end of the name.
    std::size_t colon = name.rfind("::", name.find('<'));
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// An empty schema accepts any value, which suits a codec that does not describe its format.
nlohmann::json FieldCodec::Schema() const {
    return nlohmann::json::object();
}

namespace codec_detail {

// Integers are accepted too. On failure `out` keeps its old value; 1e39, for example, fits a
// double but is refused here.
bool ReadFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    // A number beyond a float would play as infinity.
    float read = value.get<float>();
    if (!std::isfinite(read))
        return false;
    out = read;
    return true;
}

// Reads an array of `required` to `count` numbers, or an object with the keys x, y and z, into
// consecutive floats from `out`. Components that are left out keep what the caller had there: with
// count 3 and required 2, [1, 2] sets x and y and leaves z alone. An object may name some of the
// keys or none. On failure the first components may already be written, so the caller must drop
// the result. `count` must not exceed the three names below.
bool ReadVector(const json& value, float* out, int count, int required) {
    if (value.is_array()) {
        if (static_cast<int>(value.size()) < required || static_cast<int>(value.size()) > count) return false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!ReadFloat(value[i], out[i])) return false;
        }
        return true;
    }
    if (value.is_object()) {
        const char* names[] = {"x", "y", "z"};
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The index stays -1 for a key outside the first `count` names, so that z is refused
            // in a 2D vector.
            int index = -1;
            for (int i = 0; i < count; ++i) {
                if (it.key() == names[i]) index = i;
            }
            if (index < 0 || !ReadFloat(it.value(), out[index])) return false;
        }
        return true;
    }
    return false;
}

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of three or four numbers, with alpha 1 where it is
// left out. `out` is written only after the whole value has been read. Numbers in an array are not
// held to the range 0 to 1.
bool ReadColor(const json& value, Color& out) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
        float channels[4] = {1, 1, 1, 1};
        // `i` steps over the pairs of digits after the '#' and `c` over the channels: "#FF8000"
        // gives 255/255, 128/255 and 0/255, which is 1, about 0.502 and 0.
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            char* end = nullptr;
            std::string pair = text.substr(i, 2);
            long byte = std::strtol(pair.c_str(), &end, 16);
            if (end != pair.c_str() + 2) return false;
            channels[c] = static_cast<float>(byte) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!ReadFloat(value[i], channels[i])) return false;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    return false;
}

namespace {

// Has no general definition, so a PlainValueCodec for a type without a specialisation below does
// not compile. A specialisation supplies the schema, the wording for errors, the checked read and
// the write.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static json Schema() { return json{{"type", "boolean"}}; }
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
    static json Schema() { return json{{"type", "integer"}}; }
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
    static json Schema() { return json{{"type", "number"}}; }
    static std::string Expected() { return "a number"; }
    static bool Read(const json& v, float& out) { return ReadFloat(v, out); }
    static json Write(float v) { return v; }
};
template <>
struct ValueTraits<std::string> {
    static json Schema() { return json{{"type", "string"}}; }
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
    static json Schema() { return json{{"$ref", "#/$defs/vector2"}}; }
    static std::string Expected() { return "a 2D vector [x, y]"; }
    // ReadVector fills the floats that follow x, so y must lie directly behind it in the struct.
    static bool Read(const json& v, Vector2& out) { return ReadVector(v, &out.x, 2, 2); }
    static json Write(Vector2 v) { return json::array({v.x, v.y}); }
};
template <>
struct ValueTraits<Vector3> {
    static json Schema() { return json{{"$ref", "#/$defs/vector3"}}; }
    static std::string Expected() { return "a 3D vector [x, y, z]"; }
    // Two components are enough here: [x, y] is accepted and z keeps the value of a default
    // Vector3.
    static bool Read(const json& v, Vector3& out) { return ReadVector(v, &out.x, 3, 2); }
    static json Write(Vector3 v) { return json::array({v.x, v.y, v.z}); }
};
template <>
struct ValueTraits<Color> {
    static json Schema() { return json{{"$ref", "#/$defs/color"}}; }
    static std::string Expected() { return "a colour [r, g, b, a] or \"#RRGGBB[AA]\""; }
    static bool Read(const json& v, Color& out) { return ReadColor(v, out); }
    static json Write(Color v) { return json::array({v.r, v.g, v.b, v.a}); }
};

// The codec for types whose value is wholly contained in the JSON, so that nothing has to be
// looked up when it is applied. It has no state, which lets one instance serve every field of its
// type.
template <class T>
class PlainValueCodec final : public FieldCodec {
public:
    std::string Expected() const override { return ValueTraits<T>::Expected(); }
    FieldApply Decode(const json& value, LoadScope& scope, const std::string& pointer) const override {
        T decoded{};
        if (!ValueTraits<T>::Read(value, decoded)) {
            // ReadFloat refuses a number only when it is beyond a float. The general message would
            // then say "expected a number, got a number", so this case names the value itself.
            if (std::is_same_v<T, float> && value.is_number()) {
                scope.Error(pointer, "expected a finite number, got " + value.dump() + ", which is beyond a float");
                return {};
            }
            scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
            return {};
        }
        // The value is captured by copy, so it can be applied to any number of instances after the
        // JSON is gone. `field` must point to a T.
        return [decoded](void* field, InstantiationContext&) { *static_cast<T*>(field) = decoded; };
    }
    json Encode(const void* field, const WriteScope&) const override {
        return ValueTraits<T>::Write(*static_cast<const T*>(field));
    }
    json Schema() const override { return ValueTraits<T>::Schema(); }
};

}  // namespace

// This and the specialisations below build their codec on first use and keep it until the program
// ends, so the reference may be held for as long as the program runs.
template <>
const FieldCodec& ValueCodec<bool>() {
    static const PlainValueCodec<bool> codec;
    return codec;
}
template <>
const FieldCodec& ValueCodec<int>() {
    static const PlainValueCodec<int> codec;
    return codec;
}
template <>
const FieldCodec& ValueCodec<float>() {
    static const PlainValueCodec<float> codec;
    return codec;
}
template <>
const FieldCodec& ValueCodec<std::string>() {
    static const PlainValueCodec<std::string> codec;
    return codec;
}
template <>
const FieldCodec& ValueCodec<Vector2>() {
    static const PlainValueCodec<Vector2> codec;
    return codec;
}
template <>
const FieldCodec& ValueCodec<Vector3>() {
    static const PlainValueCodec<Vector3> codec;
    return codec;
}
template <>
const FieldCodec& ValueCodec<Color>() {
    static const PlainValueCodec<Color> codec;
    return codec;
}

std::string EnumCodec::Expected() const {
    if (_entries.empty()) return "an integer";
    std::string names;
    for (const auto& [name, value] : _entries) names += (names.empty() ? "" : ", ") + std::string(name);
    return "one of " + names;
}

// Takes the name of an entry or an integer. The integer is not compared with the entries, so a
// value without a name, which Encode writes as an integer, can be read back.
FieldApply EnumCodec::Decode(const json& value, LoadScope& scope, const std::string& pointer) const {
    int decoded = 0;
    bool ok = false;
    if (value.is_string()) {
        for (const auto& [name, entry] : _entries) {
            if (name == value.get<std::string>()) {
                decoded = entry;
                ok = true;
            }
        }
    } else if (value.is_number_integer()) {
        decoded = value.get<int>();
        ok = true;
    }
    if (!ok) {
        // A refused string is quoted in the message, so that a misspelled name can be seen next to
        // the valid ones; other values are described by their kind.
        scope.Error(pointer, "expected " + Expected() + ", got " + (value.is_string() ? "\"" + value.get<std::string>() + "\"" : JsonKindName(value)));
        return {};
    }
    // The store function is copied into the closure instead of being reached through `this`, so
    // the closure does not refer to the codec.
    return [decoded, store = _store](void* field, InstantiationContext&) { store(field, decoded); };
}

// Where two names share a value, the earlier entry is written. A value that matches no entry goes
// out as an integer.
json EnumCodec::Encode(const void* field, const WriteScope&) const {
    int v = _load(field);
    for (const auto& [name, entry] : _entries) {
        if (entry == v) return std::string(name);
    }
    return v;
}

json EnumCodec::Schema() const {
    if (_entries.empty())
        return {{"type", "integer"}};
    std::vector<std::string> names;
    for (const auto& entry : _entries)
        names.emplace_back(entry.first);
    // Sorted, so that reordering the entries does not change the schema.
    std::sort(names.begin(), names.end());
    // Content may also write the integer value.
    json byName = json::object();
    byName["enum"] = names;
    json anyOf = json::array();
    anyOf.push_back(std::move(byName));
    anyOf.push_back(json{{"type", "integer"}});
    json out = json::object();
    out["anyOf"] = std::move(anyOf);
    return out;
}

std::string ListCodec::Expected() const { return "an array of " + _element.Expected(); }

// Decodes each item under the list's pointer plus its index, such as /2 for the third. An item's
// place in `items` is therefore not its place in the JSON: if item 1 of three is refused, `fill`
// receives two steps, those of items 0 and 2.
FieldApply ListCodec::Decode(const json& value, LoadScope& scope, const std::string& pointer) const {
    if (!value.is_array()) {
        scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
        return {};
    }
    // A faulty item is left out (its fault reported); its neighbours stay.
    std::vector<FieldApply> items;
    for (std::size_t i = 0; i < value.size(); ++i) {
        FieldApply item = _element.Decode(value[i], scope, pointer + "/" + std::to_string(i));
        if (item) items.push_back(std::move(item));
    }
    // An empty array still gives a FieldApply, so `fill` runs with no items, unlike a refused
    // value, which leaves the field untouched.
    return [items, fill = _access.fill](void* field, InstantiationContext& context) { fill(field, items, context); };
}

// The container's type is hidden behind _access: `size` gives the count and `item` passes the
// address of one element to the callback, which encodes it at once and does not keep the address.
json ListCodec::Encode(const void* field, const WriteScope& scope) const {
    json out = json::array();
    const std::size_t count = _access.size(field);
    for (std::size_t i = 0; i < count; ++i) {
        _access.item(field, i, [&](const void* item) { out.push_back(_element.Encode(item, scope)); });
    }
    return out;
}

json ListCodec::Schema() const {
    return {{"type", "array"}, {"items", _element.Schema()}};
}

std::string RecordCodec::Expected() const {
    const TypeInfo* info = TypeRegistry::Instance().Find(_type);
    return "an object of fields of " + (info ? info->name : DescribeType(_type, "a record"));
}

// Decodes the keys that are present with the codecs of the fields they name; a field that is not
// mentioned gets no step and is not touched. An unknown key is reported, and the loop goes on, so
// one load shows all such faults of a record. Steps run in the order of the JSON object's keys,
// which nlohmann::json sorts by name, not in the order of declaration; fields must not depend on
// each other's writes.
FieldApply RecordCodec::Decode(const json& value, LoadScope& scope, const std::string& pointer) const {
    // Looked up at each decode, so the type need not be registered before its content is read.
    const TypeInfo* info = TypeRegistry::Instance().Find(_type);
    if (!info) {
        scope.Error(pointer, "type " + DescribeType(_type, "?") + " is not registered for content");
        return {};
    }
    if (!value.is_object()) {
        scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
        return {};
    }
    // `field` points into the type's registered data and goes into the returned closure, so that
    // data must stay in place for as long as the closure may run.
    struct Step {
        const FieldInfo* field;
        FieldApply apply;
    };
    // A faulty field keeps its default (its fault reported); the record and its other fields stay.
    std::vector<Step> steps;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* field = info->FindField(it.key());
        std::string at = pointer + "/" + it.key();
        if (!field) {
            scope.Error(at, "unknown field '" + it.key() + "' of " + info->name);
            continue;
        }
        FieldApply apply = field->codec->Decode(it.value(), scope, at);
        if (apply)
            steps.push_back({field, std::move(apply)});
    }
    return [steps](void* record, InstantiationContext& context) {
        // `access` passes the address of the field inside `record` to the callback, and the nested
        // FieldApply writes through it.
        for (const auto& step : steps) step.field->access(record, [&](void* field) { step.apply(field, context); });
    };
}

nlohmann::json RecordCodec::Encode(const void* record, const WriteScope& scope) const {
    json out = json::object();
    const TypeInfo* info = TypeRegistry::Instance().Find(_type);
    // A type that is not registered has no known fields and is written as an empty object.
    if (!info) return out;
    for (const auto& field : info->fields) {
        // `access` takes a mutable record because decoding writes through the same function. The
        // callback here only reads, so the record is not changed.
        field.access(const_cast<void*>(record), [&](void* value) { out[field.name] = field.codec->Encode(value, scope); });
    }
    return out;
}

json RecordCodec::Schema() const {
    const TypeInfo* info = TypeRegistry::Instance().Find(_type);
    if (!info)
        return json::object();
    // Refers to the field list by name instead of writing it out, so that a record type that
    // contains itself does not recurse without end. The schema that uses this must define
    // "fields." plus the type's name under $defs.
    return {{"$ref", "#/$defs/fields." + info->name}};
}

// Finds the object that a decoded reference means in the given instance. An asset or template was
// found at load and is returned as it is. Otherwise `node` picks the object and `slot` one of its
// components, with a negative slot for the object itself: node 2 and slot 1 give
// context.components[2][1]. A negative node, an index out of range or an object of the wrong type
// gives null, so callers must expect null.
Object* ResolvedTarget::Resolve(const InstantiationContext& context) const {
    if (loaded) return loaded;
    if (node < 0 || node >= static_cast<int>(context.objects.size())) return nullptr;
    // Only the size of `objects` has been checked, so the context must hold a component list for
    // each object, even an empty one.
    const auto& components = context.components[node];
    Object* found = nullptr;
    if (slot < 0) found = context.objects[node];
    else if (slot < static_cast<int>(components.size())) found = components[slot];
    // Authored calls cast their target to the type found at load: never hand them another object.
    if (found && type && type->isInstance && !type->isInstance(found)) return nullptr;
    return found;
}

// Resolves a JSON reference as far as is possible at load, and returns false once a fault has been
// reported. A JSON null succeeds and leaves `out` empty, so a caller that needs a target has to
// check for that, as DecodeCall does. The keys are tried in the order asset, template, object, and
// the first one present decides the kind of reference; "component" only narrows an object
// reference.
bool DecodeTarget(const json& value, LoadScope& scope, const std::string& pointer, const TargetRules& rules,
                  ResolvedTarget& out) {
    out = {};
    if (value.is_null()) return true;
    auto fail = [&](const std::string& at, const std::string& message) {
        scope.Error(at, message);
        return false;
    };
    if (!value.is_object()) return fail(pointer, "expected " + rules.expected + ", got " + JsonKindName(value));
    // Keys are checked before anything is resolved, so that a misspelled "component" is reported
    // instead of quietly choosing another target.
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() != "asset" && it.key() != "template" && it.key() != "object" && it.key() != "component") {
            return fail(pointer + "/" + it.key(), "unknown key '" + it.key() + "' in a reference");
        }
    }
    // Call this only for a key that `contains` has found: operator[] on a const json must not be
    // given a missing key.
    auto readPath = [&](const char* key, std::string& path) {
        const json& entry = value[key];
        if (!entry.is_string()) return fail(pointer + "/" + key, std::string("expected a path, got ") + JsonKindName(entry));
        path = entry.get<std::string>();
        return true;
    };
    std::string path;
    if (value.contains("asset")) {
        if (!rules.assets) return fail(pointer, "expected " + rules.expected + ", got an asset reference");
        if (!readPath("asset", path)) return false;
        DataAsset* asset = scope.FindAsset(path);
        if (!asset) return fail(pointer + "/asset", "unresolved reference: no asset '" + path + "'");
        const TypeInfo* type = scope.TypeOfAsset(*asset);
        if (!rules.fits(asset)) {
            return fail(pointer + "/asset", "asset '" + path + "' is a " + (type ? type->name : "?") + ", expected " + rules.expected);
        }
        // The type is kept along with the asset, as DecodeCall looks up the operations there. It
        // may be null, which DecodeCall reports.
        out.loaded = asset;
        out.type = type;
        return true;
    }
    if (value.contains("template")) {
        if (!rules.templates) return fail(pointer, "expected " + rules.expected + ", got a template reference");
        if (!readPath("template", path)) return false;
        ObjectTemplate* found = scope.FindTemplate(path);
        if (!found) return fail(pointer + "/template", "unresolved reference: no template '" + path + "'");
        out.loaded = found;
        return true;
    }
    if (!value.contains("object")) return fail(pointer, "expected " + rules.expected + ", got an object without \"asset\", \"template\" or \"object\"");
    if (!rules.gameObject && !rules.components) return fail(pointer, "expected " + rules.expected + ", got an object reference");
    if (!readPath("object", path)) return false;
    if (!scope.hasObjects()) return fail(pointer + "/object", "object references are only valid inside a template or scene");
    int node = scope.FindNode(path);
    if (node < 0) return fail(pointer + "/object", "unresolved reference: no object at '" + path + "'");
    const auto& types = scope.NodeComponentTypes(node);
    // Only the index is kept, as each instance has its own object at this path.
    out.node = node;
    if (value.contains("component")) {
        const json& entry = value["component"];
        if (!entry.is_string()) return fail(pointer + "/component", "expected a type name, got " + JsonKindName(entry));
        std::string typeName = entry.get<std::string>();
        const TypeInfo* wanted = TypeRegistry::Instance().Find(typeName);
        if (!wanted) return fail(pointer + "/component", "unknown type '" + typeName + "'");
        // An entry without a type is skipped but still counted, because `slot` must match the
        // position in the context's component list at instantiation.
        for (std::size_t slot = 0; slot < types.size(); ++slot) {
            if (types[slot] && types[slot]->IsA(*wanted)) {
                // There is no component instance yet, so the prototype of its type is tested
                // instead. The first component of the wanted type decides: if it does not fit, the
                // reference is refused and later ones are not tried.
                if (!rules.components || !rules.fits(types[slot]->Prototype())) {
                    return fail(pointer + "/component", "component '" + typeName + "' on '" + path + "' is not " + rules.expected);
                }
                out.slot = static_cast<int>(slot);
                // Keeps the component's own type, not the one named in the JSON, so that a call
                // can also find operations of a derived type.
                out.type = types[slot];
                return true;
            }
        }
        return fail(pointer + "/component", "unresolved reference: no component '" + typeName + "' on '" + path + "'");
    }
    // Without "component", a rule that accepts game objects takes the object itself, so a
    // component must then be named to be chosen. Otherwise the first component that fits is taken.
    if (rules.gameObject) {
        out.type = TypeRegistry::Instance().Find(typeid(GameObject));
        return true;
    }
    for (std::size_t slot = 0; slot < types.size(); ++slot) {
        if (types[slot] && rules.fits(types[slot]->Prototype())) {
            out.slot = static_cast<int>(slot);
            out.type = types[slot];
            return true;
        }
    }
    return fail(pointer + "/object", "unresolved reference: no component on '" + path + "' is " + rules.expected);
}

// Builds the plan of one call: it resolves the target, picks an operation of the target's type by
// name, and then settles where the argument comes from. The order matters, since the operations
// depend on the target and the reading of "arg" on the operation. Pass a new plan, because
// `passesArguments` and `fixed` are set here but not cleared, and drop the plan when the result is
// false, as it may be half filled.
bool DecodeCall(const json& value, LoadScope& scope, const std::string& pointer,
                const std::vector<std::type_index>& listArguments, AuthoredCallPlan& out) {
    auto fail = [&](const std::string& at, const std::string& message) {
        scope.Error(at, message);
        return false;
    };
    if (!value.is_object()) return fail(pointer, "expected a call {\"target\": ..., \"call\": name}, got " + JsonKindName(value));
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
            return fail(pointer + "/" + it.key(), "unknown key '" + it.key() + "' in a call");
        }
    }
    if (!value.contains("target")) return fail(pointer, "a call needs a \"target\"");
    if (!value.contains("call") || !value["call"].is_string()) return fail(pointer + "/call", "a call needs an operation name");
    // Any asset, object or component may be a target, since the operations of its type decide what
    // can be called. As game objects are accepted, an object reference without "component" means
    // the object itself.
    TargetRules anything;
    anything.assets = anything.gameObject = anything.components = true;
    anything.fits = [](const Object*) { return true; };
    anything.expected = "a call target";
    if (!DecodeTarget(value["target"], scope, pointer + "/target", anything, out.target)) return false;
    // DecodeTarget accepts null as an empty reference, but a call cannot do without a target.
    if (!out.target.loaded && out.target.node < 0) return fail(pointer + "/target", "a call needs a target, got null");
    std::string name = value["call"].get<std::string>();
    const TypeInfo* type = out.target.type;
    if (!type) return fail(pointer + "/target", "the call target has no registered type");
    std::vector<const OperationInfo*> overloads = type->FindOperations(name);
    if (overloads.empty()) return fail(pointer + "/call", "unknown operation '" + name + "' of " + type->name);
    const bool hasArgument = value.contains("arg");
    const std::string argPointer = pointer + "/arg";
    // Overloads are told apart by the call's form: no argument, the list's own arguments, or one
    // fixed argument whose JSON kind fits the parameter.
    auto fitsJson = [&](const OperationInfo& candidate) {
        const json& arg = value["arg"];
        switch (candidate.fixedKind) {
            case ArgKind::Bool: return arg.is_boolean();
            case ArgKind::Int: return arg.is_number_integer();
            case ArgKind::Float: return arg.is_number();
            case ArgKind::String: return arg.is_string();
            case ArgKind::Object: return arg.is_object() || arg.is_null();
            case ArgKind::None: return false;
        }
        return false;
    };
    out.operation = nullptr;
    // The first overload that fits wins, so their order counts: with a float overload ahead of an
    // int one, the argument 3 picks the float, as any JSON number fits it.
    for (const OperationInfo* candidate : overloads) {
        bool fits = hasArgument ? candidate->params.size() == 1 && fitsJson(*candidate)
                                : candidate->params.empty() || candidate->params == listArguments;
        if (fits) {
            out.operation = candidate;
            break;
        }
    }
    // When nothing fits, the call is bound to be refused. Going on with the first overload lets
    // the checks below report the reason, such as a missing argument or one of the wrong type.
    if (!out.operation) out.operation = overloads.front();
    const OperationInfo& operation = *out.operation;
    // An operation without parameters can stand in any list, even one that passes arguments; the
    // plan is then not marked as passing them.
    if (operation.params.empty()) {
        if (hasArgument) return fail(argPointer, "operation '" + name + "' takes no argument");
        return true;
    }
    if (!hasArgument) {
        if (operation.params != listArguments) {
            return fail(pointer + "/call", "operation '" + name + "' needs an argument that this list does not pass");
        }
        // Marks that the arguments are the list's own, so `fixed` is left unset.
        out.passesArguments = true;
        return true;
    }
    if (operation.params.size() != 1 || operation.fixedKind == ArgKind::None) {
        return fail(argPointer, "operation '" + name + "' cannot take a fixed argument");
    }
    const json& arg = value["arg"];
    auto wrongType = [&](const std::string& expected) { return fail(argPointer, "expected " + expected + ", got " + JsonKindName(arg)); };
    // Choosing the overload compared only the kind of JSON, so the value itself is checked here:
    // 1e39 fits a float parameter by kind but is refused by ReadFloat.
    switch (operation.fixedKind) {
        case ArgKind::Bool:
            if (!arg.is_boolean()) return wrongType("a boolean");
            out.fixed = arg.get<bool>();
            return true;
        case ArgKind::Int:
            if (!arg.is_number_integer()) return wrongType("an integer");
            out.fixed = arg.get<int>();
            return true;
        case ArgKind::Float: {
            float number = 0;
            if (!ReadFloat(arg, number))
                return wrongType("a finite number");
            out.fixed = number;
            return true;
        }
        case ArgKind::String:
            if (!arg.is_string()) return wrongType("a string");
            out.fixed = arg.get<std::string>();
            return true;
        // The argument is itself a reference and follows the same path as the target, with the
        // operation deciding which objects fit. A null is accepted and later resolves to a null
        // object.
        case ArgKind::Object: {
            TargetRules rules;
            rules.assets = rules.templates = rules.components = true;
            rules.gameObject = operation.acceptsGameObject;
            rules.fits = operation.acceptsObject;
            rules.expected = "a reference to " + operation.objectTypeName;
            ResolvedTarget target;
            if (!DecodeTarget(arg, scope, argPointer, rules, target)) return false;
            out.fixed = target;
            return true;
        }
        case ArgKind::None: break;
    }
    return false;
}

std::string ReferenceCodec::Expected() const {
    if (_access.interfaceSlot) return "a reference to an asset or component implementing " + DescribeType(_access.target, "an interface");
    return "a reference to " + DescribeType(_access.target, "an object");
}

FieldApply ReferenceCodec::Decode(const json& value, LoadScope& scope, const std::string& pointer) const {
    TargetRules rules = _access.rules(Expected());
    // For an interface the permitted kinds are set here, whatever the rules from _access say, so
    // that they agree with the wording of Expected.
    if (_access.interfaceSlot) {
        rules.assets = rules.components = true;
        rules.templates = rules.gameObject = false;
    }
    ResolvedTarget target;
    if (!DecodeTarget(value, scope, pointer, rules, target)) return {};
    // The target is resolved each time the closure runs, so one decoded reference leads to a
    // different object in each instance. A JSON null also gets this far and stores null over the
    // field's default.
    return [target, store = _access.store](void* field, InstantiationContext& context) { store(field, target.Resolve(context)); };
}

json ReferenceCodec::Encode(const void* field, const WriteScope& scope) const { return scope.ReferenceTo(_access.load(field)); }

json ReferenceCodec::Schema() const {
    return {{"$ref", "#/$defs/reference"}};
}

json CallbackCodec::Schema() const {
    return {{"type", "array"}, {"items", {{"$ref", "#/$defs/call"}}}};
}

// Keeps the calls in the order of the array. _arguments holds the parameter types that DecodeCall
// compares with an operation when a call has no "arg".
FieldApply CallbackCodec::Decode(const json& value, LoadScope& scope, const std::string& pointer) const {
    if (!value.is_array()) {
        scope.Error(pointer, "expected " + Expected() + ", got " + JsonKindName(value));
        return {};
    }
    // A faulty call is left out (its fault reported); the other calls still run.
    std::vector<AuthoredCallPlan> plans;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A new plan for each call, so that nothing from the call before it remains.
        AuthoredCallPlan plan;
        if (DecodeCall(value[i], scope, pointer + "/" + std::to_string(i), _arguments, plan)) plans.push_back(std::move(plan));
    }
    return [plans, apply = _apply](void* field, InstantiationContext& context) { apply(field, plans, context); };
}

// Writes an empty array whatever the field holds, so the calls bound to a callback do not survive
// encoding.
json CallbackCodec::Encode(const void*, const WriteScope&) const { return json::array(); }

// Gives the object for a reference argument, to be passed to InvokeFixed, which has no context to
// resolve it with. For an argument of another kind the result is empty.
Ref<Object> ResolveFixedObject(const FixedArgument& fixed, const InstantiationContext& context) {
    if (const auto* target = std::get_if<ResolvedTarget>(&fixed)) return Ref<Object>(target->Resolve(context));
    return {};
}

// The case numbers are the positions of the alternatives in FixedArgument, so a change to their
// order must be made here too. An operation takes its argument as an untyped pointer, so each case
// copies the value into a local of the exact type that lives until the call returns; an operation
// that changes its argument therefore leaves the plan as it was.
void InvokeFixed(Object& target, const OperationInfo& operation, const FixedArgument& fixed, const Ref<Object>& fixedObject) {
    void* argv[1] = {nullptr};
    switch (fixed.index()) {
        case 0: operation.invoke(target, argv); return;
        case 1: {
            bool value = std::get<bool>(fixed);
            argv[0] = &value;
            operation.invoke(target, argv);
            return;
        }
        case 2: {
            int value = std::get<int>(fixed);
            argv[0] = &value;
            operation.invoke(target, argv);
            return;
        }
        case 3: {
            float value = std::get<float>(fixed);
            argv[0] = &value;
            operation.invoke(target, argv);
            return;
        }
        case 4: {
            std::string value = std::get<std::string>(fixed);
            argv[0] = &value;
            operation.invoke(target, argv);
            return;
        }
        // The reference in `fixed` is not used here; the object comes from `fixedObject`, which
        // the caller has resolved beforehand and which may be null.
        case 5: operation.invokeWithObject(target, fixedObject.get()); return;
    }
}

}  // namespace codec_detail
}  // namespace tarn
