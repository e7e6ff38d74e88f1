/*
 * Turns the type registry and the document kinds into Markdown pages, and writes them to disk.
 * ContentReferencePages sorts the types, groups them by area, and builds the index, one page per
 * document kind that has a schema and one page per area. TypeSection writes a type's part with
 * defaults read from a fresh instance, while FormatSection walks a JSON schema for the document
 * kinds. The links work only as long as PageOf, LinkTo and the anchors in TypeSection agree on
 * names.
 */
#include "engine/authoring/ContentReference.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDocumentKind.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace tarn {

namespace {

using json = nlohmann::json;

constexpr const char* kUndescribed = "*(not described yet)*";

// Defaults show references as the empty value they are before content sets them.
class EmptyReferences final : public WriteScope {
public:
    json ReferenceTo(const Object*) const override { return nullptr; }
};

// Makes text fit one table cell: a bare bar would end the cell and a line break would end the row.
// "a|b" becomes "a\|b", and a line break becomes a space.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

const char* CategoryName(TypeCategory category) {
    switch (category) {
        case TypeCategory::Component:
            return "component";
        case TypeCategory::Asset:
            return "asset";
        case TypeCategory::GameObject:
            return "game object";
        case TypeCategory::Record:
            return "record";
    }
    // Reached only by a value outside the listed categories; the switch has no default.
    return "record";
}

// Types without an area share "other.md". ContentReferencePages cuts the last three characters off
// to get the area back, so the ending has to stay three characters long.
std::string PageOf(const TypeInfo& type) {
    return (type.area.empty() ? "other" : type.area) + ".md";
}

// The part after "#" must equal the id that TypeSection puts above the type's heading.
std::string LinkTo(const TypeInfo& type) {
    return "[" + type.name + "](" + PageOf(type) + "#" + type.name + ")";
}

// A field's default as content would write it, read from a fresh instance; empty when the type
// has none to read (an abstract base).
std::map<std::string, std::string> Defaults(const TypeInfo& type) {
    std::map<std::string, std::string> out;
    EmptyReferences scope;
    auto read = [&](void* owner) {
        for (const FieldInfo& field : type.fields) {
            field.access(owner,
                         [&](void* value) { out[field.name] = field.codec->Encode(value, scope).dump(); });
        }
    };
    // The prototype arrives as const and the cast drops that to get an owner pointer for the field
    // access, so code added to the reader must not write through it.
    if (const Object* prototype = type.Prototype()) {
        read(type.fromObject(const_cast<Object*>(prototype)));
    } else if (type.newRecord) {
        // The record has to stay owned until the read is over, since the reader gets only a raw
        // pointer.
        std::shared_ptr<void> record = type.newRecord();
        read(record.get());
    }
    return out;
}

// Joins the parameter types with commas and then says how the values arrive. Two parameters A and
// B without a fixed kind give "A, B (passed by the list)"; no parameters give "none" and no such
// note.
std::string Arguments(const OperationInfo& operation) {
    if (operation.params.empty())
        return "none";
    std::string out;
    for (const auto& param : operation.params)
        out += (out.empty() ? "" : ", ") + DescribeType(param, "?");
    if (operation.fixedKind != ArgKind::None)
        out += " (as \"arg\", or passed by the list)";
    else
        out += " (passed by the list)";
    return out;
}

// Lists only the fields and operations the type declares itself; those of its base are reached
// through the link in the first sentence. The fields and operations are sorted as pointers because
// the type is const and must keep its own order.
std::string TypeSection(const TypeInfo& type) {
    std::string out = "<a id=\"" + type.name + "\"></a>\n\n## " + type.name + "\n\n";
    out += "A " + std::string(CategoryName(type.category));
    if (type.base)
        out += ", based on " + LinkTo(*type.base);
    // Records are left out of this test, so one without a factory does not get the remark.
    if (!type.factory && type.category != TypeCategory::Record)
        out += "; not made by content itself (a base of other types)";
    out += ". C++: `" + DescribeFullType(type.type) + "`.\n\n";
    if (!type.description.empty())
        out += type.description + "\n\n";
    if (type.fields.empty()) {
        out += "No fields of its own.\n\n";
    } else {
        std::map<std::string, std::string> defaults = Defaults(type);
        std::vector<const FieldInfo*> fields;
        for (const FieldInfo& field : type.fields)
            fields.push_back(&field);
        std::sort(fields.begin(), fields.end(),
                  [](const auto* a, const auto* b) { return a->name < b->name; });
        out += "| field | kind | default | description |\n|---|---|---|---|\n";
        for (const FieldInfo* field : fields) {
            auto found = defaults.find(field->name);
            // A type that gave no instance to read has no defaults; its cell stays blank instead
            // of showing an empty pair of backquotes.
            std::string shown = found == defaults.end() ? "" : "`" + found->second + "`";
            out += "| `" + field->name + "` | " + Cell(field->codec->Expected()) + " | " + Cell(shown) +
                   " | " + Cell(field->description.empty() ? kUndescribed : field->description) + " |\n";
        }
        out += "\n";
    }
    if (!type.operations.empty()) {
        std::vector<const OperationInfo*> operations;
        for (const OperationInfo& operation : type.operations)
            operations.push_back(&operation);
        // Operations may share a name, and the stable sort keeps those in the order the type lists
        // them, so the page does not change between runs.
        std::stable_sort(operations.begin(), operations.end(),
                         [](const auto* a, const auto* b) { return a->name < b->name; });
        out += "| operation | arguments | description |\n|---|---|---|\n";
        for (const OperationInfo* operation : operations) {
            out += "| `" + operation->name + "` | " + Cell(Arguments(*operation)) + " | " +
                   Cell(operation->description.empty() ? kUndescribed : operation->description) + " |\n";
        }
        out += "\n";
    }
    return out;
}

// The shape a schema allows, in a few words.
std::string ShapeOf(const json& schema) {
    // The order of the tests matters: a schema with "const" or "enum" may also have a "type", and
    // the exact values say more than the type does. One that matches none of the tests, such as a
    // bare "$ref", is shown as "any value".
    if (schema.contains("const"))
        return "`" + schema["const"].dump() + "`";
    if (schema.contains("enum")) {
        std::string names;
        for (const auto& name : schema["enum"])
            names += (names.empty() ? "" : ", ") + name.dump();
        return "one of " + names;
    }
    if (schema.contains("anyOf")) {
        std::string shapes;
        for (const auto& option : schema["anyOf"])
            shapes += (shapes.empty() ? "" : " or ") + ShapeOf(option);
        return shapes;
    }
    if (!schema.contains("type"))
        return "any value";
    const json& type = schema["type"];
    // A list of type names is a choice between them: ["object", "null"] becomes "object or null".
    if (type.is_array()) {
        std::string shapes;
        for (const auto& name : type)
            shapes += (shapes.empty() ? "" : " or ") + name.get<std::string>();
        return shapes;
    }
    const std::string name = type.get<std::string>();
    if (name == "array" && schema.contains("items")) {
        // Items of type number with minItems 2 and maxItems 3 give "array of number, 2 to 3". The
        // range is added only when both bounds are there. Objects with properties are just pointed
        // to, because FormatSection gives them a table of their own.
        std::string out =
            "array of " + (schema["items"].contains("properties") ? std::string("objects (below)")
                                                                  : ShapeOf(schema["items"]));
        if (schema.contains("minItems") && schema.contains("maxItems"))
            out += ", " + schema["minItems"].dump() + " to " + schema["maxItems"].dump();
        return out;
    }
    return name == "object" && schema.contains("properties") ? "object (below)" : name;
}

// A document kind's own file format, from its schema: a table per object, nested ones after.
void FormatSection(const std::string& title, const json& schema, std::string& out) {
    out += "## " + title + "\n\n";
    if (schema.contains("description"))
        out += schema["description"].get<std::string>() + "\n\n";
    std::vector<std::string> required;
    if (schema.contains("required"))
        required = schema["required"].get<std::vector<std::string>>();
    out += "| key | value | description |\n|---|---|---|\n";
    std::vector<std::pair<std::string, const json*>> nested;
    // A const json cannot add a missing key, so the schema passed in must have "properties". Each
    // property must itself be an object, because value() below throws on other json types.
    for (auto it = schema["properties"].begin(); it != schema["properties"].end(); ++it) {
        const json& property = it.value();
        const bool needed = std::find(required.begin(), required.end(), it.key()) != required.end();
        out += "| `" + it.key() + "`" + (needed ? " (required)" : "") + " | " + Cell(ShapeOf(property)) +
               " | " + Cell(property.value("description", kUndescribed)) + " |\n";
        // Nested objects wait until the table is finished, since a heading in between would break
        // it. The pointers lead into the const schema, which outlives this call. Each level adds
        // its key to the title, as in "a › b › c".
        if (property.contains("properties"))
            nested.emplace_back(it.key(), &property);
        else if (property.contains("items") && property["items"].contains("properties"))
            nested.emplace_back(it.key(), &property["items"]);
    }
    out += "\n";
    for (const auto& [key, inner] : nested)
        FormatSection(title + " › " + key, *inner, out);
}

}  // namespace

std::vector<ReferencePage> ContentReferencePages() {
    std::vector<const TypeInfo*> types = TypeRegistry::Instance().All();
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    // The map orders the pages by file name, and each page's types stay in name order because they
    // are added from the sorted list.
    std::map<std::string, std::vector<const TypeInfo*>> byPage;
    for (const TypeInfo* type : types)
        byPage[PageOf(*type)].push_back(type);

    std::string index =
        "# Content reference\n\n"
        "Every type content files can name, written by `tarn-game --reference` from the game's type "
        "registry. "
        "A field is written in a file's `\"fields\"` under its name; an operation is what a list of calls "
        "(`{\"target\": ..., \"call\": name}`) can call. Level files are described in "
        "docs/authoring.md, on a page of their own below and in the content schema (`tarn-game "
        "--schema`).\n\n";
    for (const auto& [page, listed] : byPage) {
        // Cutting three characters takes ".md" off: "engine.md" is listed as "engine".
        index += "- [" + page.substr(0, page.size() - 3) + "](" + page +
                 "): " + std::to_string(listed.size()) + " types\n";
    }
    std::vector<ReferencePage> formats;
    for (const ContentDocumentKind* kind : ContentDocumentKinds::All()) {
        // A kind without a schema gets neither a page nor a line in the index.
        if (!kind->schema)
            continue;
        json schema;
        kind->schema(schema);
        std::string text = "# " + kind->name + " files\n\n[Index](index.md)\n\nA file with `\"kind\": \"" +
                           kind->name + "\"`, read in its own form.\n\n";
        FormatSection(kind->name, schema, text);
        formats.push_back({kind->name + ".md", text});
        index += "- [" + kind->name + " files](" + kind->name + ".md): the keys of a `\"kind\": \"" +
                 kind->name + "\"` file\n";
    }
    index += "\n## All types\n\n| type | kind | area |\n|---|---|---|\n";
    for (const TypeInfo* type : types) {
        index += "| " + LinkTo(*type) + " | " + CategoryName(type->category) + " | " + type->area + " |\n";
    }
    // The index comes first, then the document kinds, then the areas. All of them share one
    // folder, so a kind must not have the name of an area.
    std::vector<ReferencePage> pages{{"index.md", index}};
    pages.insert(pages.end(), formats.begin(), formats.end());
    for (const auto& [page, listed] : byPage) {
        std::string text = "# " + page.substr(0, page.size() - 3) + " types\n\n[Index](index.md)\n\n";
        for (const TypeInfo* type : listed)
            text += TypeSection(*type);
        pages.push_back({page, text});
    }
    return pages;
}

// Stops at the first failure and leaves the pages already written in place. Files in the folder
// that no longer belong to a page are not removed, and the error text is left alone on success.
bool WriteContentReference(const std::filesystem::path& folder, std::string& error) {
    std::error_code made;
    // With the error_code argument a failure comes back as a value instead of an exception. A
    // folder that already exists is not an error.
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make the folder " + folder.string() + ": " + made.message();
        return false;
    }
    for (const ReferencePage& page : ContentReferencePages()) {
        // Binary mode keeps "\n" as it is on Windows too, so the files have the same bytes on each
        // platform.
        std::ofstream out(folder / page.file, std::ios::binary | std::ios::trunc);
        out << page.text;
        // One test covers opening, writing and flushing: a stream that failed to open stays failed
        // through the output above. Flushing here matters because the destructor could not report
        // an error.
        if (!out.flush()) {
            error = "cannot write " + (folder / page.file).string();
            return false;
        }
    }
    return true;
}

}  // namespace tarn
