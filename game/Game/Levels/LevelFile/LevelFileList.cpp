/*
 * Generates three kinds of content document as JSON text instead of reading them from disk: the
 * level list, the level tiles, and a sprite wrapper for a picture path. Registration happens
 * during static initialization, and the callbacks do their work when they are invoked. The list
 * and the tiles both scan the level folder through the same function, so entry N of one belongs to
 * entry N of the other as long as the folder does not change between the two calls.
 */
#include "Game/Levels/LevelFile/LevelFileList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDocumentKind.h"
#include "engine/content/ContentLibrary.h"

namespace LevelFile {

namespace {

using nlohmann::json;

// The level's tile picture as its file names it; empty when the file does not say (its own
// check reports why).
std::string TilePicture(const std::filesystem::path& root, const std::string& path) {
    std::filesystem::path file = tarn::ContentLibrary::ResolveFile(root, path + ".json");
    if (file.empty())
        return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the
    // is_object test below and so ends as an empty picture.
    json document = json::parse(text.str(), nullptr, false);
    if (!document.is_object() || !document.contains("picture") || !document["picture"].is_string())
        return {};
    std::string picture = document["picture"].get<std::string>();
    if (tarn::ContentLibrary::ResolveFile(root, picture).empty())
        return {};
    return picture;
}

// The registrations are chained with &&, so one that yields false keeps the later ones from
// running.
const bool
    kRegistered =
        tarn::ContentDocumentKinds::Register(tarn::GeneratedContentFile{
            kLevelListPath,
            [](const std::filesystem::path& root, const std::string&, std::string& text) {
                json levels = json::array();
                for (const auto& path : LevelFilePaths(root))
                    levels.push_back({{"template", path}});
                text =
                    json{{"kind", "asset"}, {"type", "LevelsContainerSO"}, {"fields", {{"_levels", levels}}}}
                        .dump();
                return true;
            }}) &&
        tarn::ContentDocumentKinds::Register(
            tarn::GeneratedContentFile{
                kLevelTilesPath,
                [](const std::filesystem::path& root, const std::string&, std::string& text) {
                    json tiles = json::array();
                    int number = 0;
                    for (const auto& path : LevelFilePaths(root)) {
                        std::string picture = TilePicture(root, path);
                        // A level without a usable picture still gets a tile, with a null image;
                        // skipping it would shift every later tile against the level list.
                        tiles.push_back(
                            {{"name", "Level " + std::to_string(++number)},
                             {"image",
                              picture.empty() ? json(nullptr) : json{{"asset", kPicturePrefix + picture}}}});
                    }
                    text =
                        json{{"kind", "asset"},
                             {"type", "SpriteDataContainerSO"},
                             {"fields",
                              {{"description", "One picture per level file, in the order of the level list."},
                               {"container", tiles}}}}
                            .dump();
                    return true;
                }}) &&
        tarn::ContentDocumentKinds::Register(tarn::GeneratedContentFile{
            kPicturePrefix, [](const std::filesystem::path&, const std::string& path, std::string& text) {
                // Cutting the prefix leaves the texture's own path:
                // "Pictures/art/icons/icon_key.svg" becomes "art/icons/icon_key.svg".
                text = json{{"kind", "asset"},
                            {"type", "Sprite"},
                            {"fields", {{"_texture", path.substr(std::string(kPicturePrefix).size())}}}}
                           .dump();
                return true;
            }});

}  // namespace

std::vector<std::string> LevelFilePaths(const std::filesystem::path& root) {
    std::vector<std::string> paths;
    std::error_code ec;
    // A missing or unreadable folder sets ec, so the loop never starts and the result is an empty
    // list, not an exception.
    for (auto it = std::filesystem::directory_iterator(root / kLevelsFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 5 is the length of ".json": "Level_01.json" becomes "Levels/Level_01".
        if (name.starts_with("Level_") && name.ends_with(".json") && it->is_regular_file(ec))
            paths.push_back(std::string(kLevelsFolder) + "/" + name.substr(0, name.size() - 5));
    }
    // Directory order is unspecified, so the sort fixes the play order. It compares characters,
    // not numbers: "Level_10" comes before "Level_2", while "Level_02" comes before "Level_10".
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace LevelFile
