#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"

namespace tarn {

class Runtime;

// A kind of file in the content folder that is not content JSON, known by the ending of its name
// (".skeleton.json"). The subsystem that reads such files registers how to check one, with the
// reader the game uses, so that the content library checks every file without knowing its kind.
struct ContentFileKind {
    std::string name;
    std::string ending;
    // Reads the file at `contentPath` for `runtime` and appends its faults.
    std::function<void(Runtime& runtime, const std::string& contentPath, ContentErrors& errors)> check;
};

class ContentFileKinds {
public:
    // Called once per kind, from a static initialiser beside the kind's reader.
    static bool Register(ContentFileKind kind);
    // The kind whose ending `contentPath` has (the longest ending wins), or nullptr.
    static const ContentFileKind* ForPath(std::string_view contentPath);
};

}  // namespace tarn
