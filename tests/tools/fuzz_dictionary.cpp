// Prints a libFuzzer dictionary of every name content can write: the registered type names, their
// field and operation names, and the keys of the file forms, so that the content loader fuzzer
// starts from words the loader knows:  tool_fuzz_dictionary > fuzz/content_loader.dict
#include <cstdio>
#include <set>
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace {

std::string Quoted(const std::string& word) {
    std::string out = "\"\\\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\\\"\"";
}

}  // namespace

int main() {
    std::set<std::string> words = {"kind",     "asset",     "template",  "scene",      "type",     "fields",
                                   "root",     "roots",     "name",      "tag",        "active",   "position",
                                   "rotation", "scale",     "transform", "components", "children", "enabled",
                                   "object",   "component", "target",    "call",       "arg"};
    for (const tarn::TypeInfo* type : tarn::TypeRegistry::Instance().All()) {
        words.insert(type->name);
        for (const auto& field : type->fields)
            words.insert(field.name);
        for (const auto& operation : type->operations)
            words.insert(operation.name);
    }
    std::printf("# Names content can write, from the type registry (tests/tools/fuzz_dictionary.cpp).\n");
    for (const char* token :
         {"{", "}", "[", "]", ":", ",", "null", "true", "false", "1e308", "1e400", "-1", "2147483648"}) {
        std::printf("\"%s\"\n", token);
    }
    for (const auto& word : words)
        std::printf("%s\n", Quoted(word).c_str());
    return 0;
}
