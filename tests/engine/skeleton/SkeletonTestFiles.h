#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/skeleton/SkeletonDataLoader.h"

namespace tarn::testing {

using Json = nlohmann::ordered_json;

// A fresh folder under the system's temporary directory, removed again by the destructor.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarn-skeleton-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path _path;
};

// A small character: root, arm (rotated 10 degrees, 10 to the right) and hand (at the arm's end,
// stretched 2x along its x), a body slot and a hand slot with two hand images, plus a "gold"
// skin with its own fist.
inline Json BaseSkeleton() {
    return Json::parse(R"({
      "bones": [
        {"name": "root"},
        {"name": "arm", "parent": "root", "x": 10, "rotation": 10, "length": 20},
        {"name": "hand", "parent": "arm", "x": 20, "scaleX": 2, "scaleY": 1}
      ],
      "slots": [
        {"name": "body", "bone": "root", "attachment": "body"},
        {"name": "hand", "bone": "hand", "attachment": "fist", "color": "ffffffff"}
      ],
      "skins": [
        {"name": "default", "attachments": {
          "body": {"body": {"image": "images/body.png", "width": 40, "height": 80}},
          "hand": {"fist": {"image": "images/fist.png", "width": 10, "height": 10},
                   "open": {"image": "images/open.png", "width": 12, "height": 10}}}},
        {"name": "gold", "attachments": {
          "hand": {"fist": {"image": "images/fist-gold.png", "width": 10, "height": 10}}}}
      ],
      "animations": []
    })");
}

// The smallest picture the loader accepts, for image files whose looks do not matter.
inline constexpr const char* kStubPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"></svg>)";

// Loads skeleton files written into a temporary folder that holds the images BaseSkeleton uses.
class SkeletonFiles {
public:
    SkeletonFiles() {
        for (const char* image :
             {"images/body.png", "images/fist.png", "images/open.png", "images/fist-gold.png"})
            _folder.Write(image, kStubPicture);
    }

    const TempFolder& Folder() const { return _folder; }

    std::shared_ptr<const SkeletonData> Load(const Json& document, ContentErrors& errors) const {
        return SkeletonDataLoader::LoadText(document.dump(2), "hero.json", _folder.Path(), errors);
    }

    // Loads a document that must be free of faults.
    std::shared_ptr<const SkeletonData> LoadValid(const Json& document) const {
        ContentErrors errors;
        auto data = Load(document, errors);
        for (const ContentError& error : errors)
            ADD_FAILURE() << error.ToString();
        return data;
    }

private:
    TempFolder _folder;
};

}  // namespace tarn::testing
