#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDocumentKind.h"

// The shared state of expanding one level file into the level template: the pieces of the
// template the steps add to, and the places of the file they came from. Private to the level
// file's expander (nlohmann/json stays inside LevelFile/).
namespace LevelFile {

using nlohmann::json;

// World units per picture pixel, as the sprite renderer draws them.
constexpr float kPixelsPerUnit = 100;
// The kid's hip, so that its soles stand on the floor line of the backgrounds.
constexpr float kKidY = -2.0f;
constexpr const char* kKidPath = "Level/Kid";
// The width of the view in world units; a wider background starts at its left edge.
constexpr float kViewWidth = 10.8f;

json RefObject(const std::string& path, const char* component = nullptr);
json RefAsset(const std::string& path);
json Call(json target, const std::string& operation);
json Call(json target, const std::string& operation, json argument);
json CallbackStep(float time, json call);

// One timed event of a sequence, with the place of the file it stands for.
struct TimedEvent {
    float time = 0;
    json event;
    std::string source;
};

struct Prop {
    std::string name;
    std::string path;
    // Added to a step's [x, y] to get the node's position (feet-anchored props stand on y).
    float anchorOffsetY = 0;
};

// One stage while it is built.
struct StageBuild {
    int index = 0;
    std::string path;         // "Level/Stages/Stage1"
    std::string pointer;      // "/stages/0" in the file
    std::string nodePointer;  // the stage node in the template
    std::map<std::string, Prop> props;
    // The props whose colour a step changes: the snapshot keeps their colour for a second chance.
    std::set<std::string> colouredProps;
    // Extra child nodes after the props (timers, camera senders), each with its file place.
    std::vector<std::pair<json, std::string>> extraNodes;
    // Calls made when the buttons come up, and at the start of every outcome.
    std::vector<json> onButtons;
    std::vector<json> onOutcome;
    // Seconds to answer once the buttons are up; 0 for no limit.
    float timeLimit = 0;
    std::set<std::string>* sounds = nullptr;
};

// Where faults go, and the content folder.
struct Context {
    tarn::ContentExpansion& expansion;
    void Error(const std::string& pointer, const std::string& message) const {
        expansion.Error(pointer, message);
    }
};

// Whether `value` is a number; reports `what` at `pointer` otherwise.
bool ReadNumber(const Context& context, const json& value, const std::string& pointer, float& out);
// [x, y] of numbers.
bool ReadPoint(const Context& context, const json& value, const std::string& pointer, float& x, float& y);
// Whether a picture file of the content folder can be drawn; reports why not at `pointer`.
bool CheckPicture(const Context& context, const json& value, const std::string& pointer, std::string& path,
                  float* heightUnits = nullptr, float* widthUnits = nullptr);
// Whether content/sounds/NAME.wav is there; reports at `pointer` otherwise.
bool CheckSound(const Context& context, const json& value, const std::string& pointer, std::string& name);

// Adds the events of one step of a situation (`situation`) or outcome to `events`; false when the
// step is faulty (reported, left out). `finish` grows to the moment the step is over.
bool AddStep(const Context& context, StageBuild& stage, const json& step, const std::string& pointer,
             bool situation, std::vector<TimedEvent>& events, float& finish);

// The keys each object of a level file may hold, as the expander reads them: the schema follows
// them, so a key added here is known to editors at once.
struct KnownKeys {
    std::vector<std::string> level, stage, prop, answer, kid, step;
};
KnownKeys LevelFileKeys();
std::vector<std::string> StepKeys();

}  // namespace LevelFile
