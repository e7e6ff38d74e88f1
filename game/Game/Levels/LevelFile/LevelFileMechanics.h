#pragma once

#include <string>
#include <vector>

#include "Game/Levels/LevelFile/LevelFileBuild.h"

// The steps and stage keys that run on the timers, the camera and the character's skins; kept
// apart from the other steps because their run-time wiring is their own.
namespace LevelFile {

// "timeLimit": a countdown that starts with the buttons and stops when an answer is chosen.
void AddTimeLimit(const Context& context, StageBuild& stage, const json& seconds, const std::string& pointer);

// { "follow": "Ball" } or { "follow": null }: the camera follows a prop of the stage, or stops.
bool AddFollow(const Context& context, StageBuild& stage, const json& target, float time,
               const std::string& pointer, std::vector<TimedEvent>& events);

// { "skin": "coat" }: the kid changes its skin.
bool AddSkin(const Context& context, const json& skin, float time, const std::string& pointer,
             std::vector<TimedEvent>& events);

}  // namespace LevelFile
