#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The levels of the game are the files content/Levels/Level_*.json, played in the order of their
// names; the level list and its tiles follow from them.
namespace LevelFile {

constexpr const char* kLevelsFolder = "Levels";
constexpr const char* kLevelListPath = "Levels/LevelsContainer";
constexpr const char* kLevelTilesPath = "Sprites/Levels/LevelSpriteContainer";
// A picture named by its file is a Sprite asset at this prefix ("Pictures/art/icons/icon_key.svg").
constexpr const char* kPicturePrefix = "Pictures/";

// Content paths of the level files under `root` ("Levels/Level_01"), in name order.
std::vector<std::string> LevelFilePaths(const std::filesystem::path& root);

}  // namespace LevelFile
