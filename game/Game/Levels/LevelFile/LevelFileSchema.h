#pragma once

#include <nlohmann/json_fwd.hpp>

namespace LevelFile {

// The JSON Schema of a level file, for editors and the content schema.
void WriteSchema(nlohmann::json& out);

}  // namespace LevelFile
