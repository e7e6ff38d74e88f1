#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentError.h"

namespace tarn {

// Parses a content file's JSON. A syntax error is a fault at its line and column; a key written
// twice in one object is a fault at the second one (JSON keeps only the last, so one of the two
// would be lost without a word). Faults are appended to `errors`, named `file`; false when the
// text is not JSON at all.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out,
                   ContentErrors& errors);

// A JSON pointer token for a key: "~" and "/" escaped.
std::string EscapePointerToken(const std::string& token);

}  // namespace tarn
