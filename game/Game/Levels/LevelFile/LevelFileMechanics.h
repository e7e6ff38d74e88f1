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

// Whether `skin` names a skin of the kid's skeleton; reports at `pointer` otherwise.
bool CheckSkin(const Context& context, const json& skin, const std::string& pointer);

// { "skin": "coat" }: the kid changes its skin.
bool AddSkin(const Context& context, const json& skin, float time, const std::string& pointer,
             std::vector<TimedEvent>& events);

// { "anim": "wave", "cues": [{ "at": 0.5, "sound": "bonk" }] }: the kid plays the animation once
// (or looping) and each cue's sound plays at its fraction of the animation's length.
bool AddAnimationCues(const Context& context, StageBuild& stage, const std::string& animation, bool loop,
                      const json& cues, float time, const std::string& pointer, std::vector<TimedEvent>& events);

}  // namespace LevelFile
