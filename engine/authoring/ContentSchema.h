#pragma once

#include <string>

namespace tarn {

// The JSON Schema (draft 2020-12) of the content files, written from the type registry and the
// registered document kinds: every kind, type, field and operation. The text is the same for the
// same registry (keys and lists sorted), so a checked-in copy can be compared with it.
std::string ContentSchemaText();

// Where the shipped content files find the schema, from inside the content folder.
constexpr const char* kContentSchemaFile = "schema.json";

}  // namespace tarn
