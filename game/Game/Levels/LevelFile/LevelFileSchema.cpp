/*
 * Builds the JSON Schema of a level file as a nlohmann json value. WriteSchema works from the
 * inside out: props, answers and steps are described first, then moved into the stage, and the
 * stage into the level. Small helpers join a shape to its description, and Closed turns described
 * keys into an object schema that allows just the keys it is given. Those key lists start from
 * LevelFileKeys(), so they decide what is allowed, and the descriptions here add shapes and text.
 */
#include "Game/Levels/LevelFile/LevelFileSchema.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Levels/LevelFile/LevelFileBuild.h"
#include "engine/tween/Ease.h"

// What a level file may hold, written beside its expander: the keys, their value shapes and a line
// on each, as the expander reads them.
namespace LevelFile {

namespace {

using nlohmann::json;

// Takes the schema by value, so the helpers below can pass a temporary and get it back with one
// more key.
json Described(json schema, const char* description) {
    schema["description"] = description;
    return schema;
}

json Number(const char* description) {
    return Described({{"type", "number"}}, description);
}
json Text(const char* description) {
    return Described({{"type", "string"}}, description);
}
json Flag(const char* description) {
    return Described({{"type", "boolean"}}, description);
}

// Equal minItems and maxItems fix the length at two, matching the size check in ReadPoint.
json Point(const char* description) {
    return Described({{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}},
                     description);
}

// Both 2 and [2, 3] fit; a scale step's "to" is read in the same two forms.
json NumberOrPoint(const char* description) {
    return Described({{"anyOf", json::array({{{"type", "number"}}, Point("[x, y]")})}}, description);
}

// The keys the expander reads, each with its shape and line where one is written here: a key the
// expander does not read is left out, one without a line here takes any value.
json Closed(json described, const std::vector<std::string>& keys, json required = json::array()) {
    // Starts as an object so that an empty key list still gives {} and not null.
    json properties = json::object();
    for (const std::string& key : keys) {
        // contains() is asked first because [] on a non-const json would insert the missing key as
        // null.
        properties[key] =
            described.contains(key) ? described[key] : json{{"description", "(not described yet)"}};
    }
    json out = {{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
    // An empty list is left out; the kid's schema, for example, requires nothing.
    if (!required.empty())
        out["required"] = std::move(required);
    return out;
}

// The eases a step takes, by the names the reader knows.
json Ease() {
    std::vector<std::string> names;
    for (const auto& [name, unused] : tarn::EnumEntries<tarn::Ease>())
        names.emplace_back(name);
    // Sorting makes the output independent of the order in which the enum lists its entries.
    std::sort(names.begin(), names.end());
    return Described({{"enum", names}}, "how the step speeds up and slows down (OutQuad by default)");
}

// One builder serves the steps of a situation and of an outcome; the flag decides whether
// "buttons" is allowed.
json Step(bool situation, const std::vector<std::string>& keys) {
    // The keys of the different actions sit side by side, and the schema does not tie an option to
    // its action. A step with "show" and "ease" fits here, while AddStep refuses the "ease"
    // because its table gives "show" no options.
    json properties = {
        {"at", Number("seconds from the start of the list")},
        {"for", Number("the step's length in seconds (0.4 by default, 1.6 for walk)")},
        {"walk", Number("the kid walks to this x (walk animation, then idle)")},
        {"anim", Described({{"enum", {"dance_1", "dance_2", "happy", "idle", "sad", "talk", "walk", "wave"}}},
                           "the kid plays this animation")},
        {"loop", Flag("whether the animation loops (true by default)")},
        {"move", Text("the prop (or \"Kid\") to move to \"to\", the same point of it as its \"at\"")},
        {"scale", Text("the prop to scale to \"to\" (a number, or [x, y])")},
        {"turn", Text("the prop (or \"Kid\") to turn to \"to\" degrees, anticlockwise")},
        {"to",
         Described({{"anyOf",
                     json::array({{{"type", "number"}},
                                  Point("[x, y]"),
                                  {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}})}},
                   "where a move, scale or turn ends, the opacity a fade ends at (0 to 1), or the colour a "
                   "tint ends at (#RRGGBB or #RRGGBBAA)")},
        {"fade", Text("the prop whose opacity goes to \"to\"")},
        {"tint", Text("the prop whose colour goes to \"to\"")},
        {"ease", Ease()},
        {"show", Text("the prop to show")},
        {"hide", Text("the prop to hide")},
        {"pop", Text("a prop waiting at scale 0: shown with the popup sound, grown to \"size\"")},
        {"size", Number("the size a pop grows to (1 by default)")},
        {"sound", Text("a sound of the audio manager's table, by name")},
        {"sounds",
         Described({{"type", "array"}, {"items", {{"type", "string"}}}}, "sounds played one after another")},
        {"loops",
         Described({{"type", "integer"}, {"minimum", 1}}, "how often the sound list plays (1 by default)")},
        {"skin", Text("the kid's new skin")},
        {"follow", Described({{"type", json::array({"string", "null"})}},
                             "the prop the camera follows, or null to stop")},
    };
    if (situation)
        properties["buttons"] = Described({{"const", true}}, "brings up the answer buttons");
    std::vector<std::string> stepKeys = keys;
    // Leaving the description out is not enough: Closed would then admit "buttons" with any value,
    // so the key itself goes from this copy of the list.
    if (!situation)
        std::erase(stepKeys, "buttons");
    // {"at": 1} alone fails the count of two set below; {"at": 1, "ease": "Linear"} passes it, and
    // it is AddStep that asks for an action.
    json step = Closed(std::move(properties), stepKeys, {"at"});
    // "at" and one action.
    step["minProperties"] = 2;
    return step;
}

}  // namespace

void WriteSchema(json& out) {
    const KnownKeys keys = LevelFileKeys();
    // The file's pointer to the schema is read by editors only.
    std::vector<std::string> levelKeys = keys.level;
    // Unknown keys are refused at the top level, so a file that names its schema would fail
    // without this entry.
    levelKeys.insert(levelKeys.begin(), "$schema");
    // Name, art and position are required; a key such as "scale" may be missing, and its
    // description states the default.
    json prop = Closed(
        {
            {"name", Text("the name steps use; unique in the stage")},
            {"art", Text("an SVG picture in the content folder")},
            {"at", Point("[x, y]: where its feet stand, or its centre with \"anchor\": \"center\"")},
            {"anchor",
             Described({{"enum", {"center", "feet"}}}, "which point of the prop \"at\" and \"move\" place")},
            {"order", Number("drawing order: the background is -100, the kid 10; higher is in front")},
            {"scale", NumberOrPoint("1 by default; 0 keeps it invisible until a pop or scale step")},
            {"hidden", Flag("true to keep it out of sight until a show step")},
        },
        keys.prop, {"name", "art", "at"});
    // Outcome steps are built with false, so the schema refuses an answer that brings the buttons
    // up again.
    json answer = Closed(
        {
            {"icon", Text("the button's picture, an SVG in the content folder")},
            {"right", Flag("true on the one right answer")},
            {"video", Flag("the answer plays after a rewarded video")},
            {"outcome", Described({{"type", "array"}, {"items", Step(false, keys.step)}},
                                  "the steps played when this answer is chosen")},
            {"end", Number("seconds when the outcome ends (by default 0.8 s after its last step finishes)")},
        },
        keys.answer, {"icon"});
    // The schema holds the shape; that exactly one step carries "buttons" is said in the
    // description and not enforced by it.
    json stage = Closed(
        {
            {"title", Text("a name for people reading the file")},
            {"props",
             Described({{"type", "array"}, {"items", std::move(prop)}}, "the objects of this stage")},
            {"situation", Described({{"type", "array"}, {"items", Step(true, keys.step)}},
                                    "steps up to the answer buttons; exactly one is \"buttons\": true")},
            {"answers",
             Described({{"type", "array"}, {"items", std::move(answer)}, {"minItems", 2}, {"maxItems", 4}},
                       "2 to 4 answers in the order of the buttons")},
            {"timeLimit", Number("seconds to answer; running out counts as a wrong answer")},
        },
        keys.stage, {"situation", "answers"});
    out = Closed(
        {
            {"$schema", Text("the content schema, for editors")},
            {"kind", Described({{"const", "level"}}, "always \"level\"")},
            {"title", Text("a name for people reading the file (not shown)")},
            {"background",
             Text("the picture behind everything, 1080 x 2400 (wider for a scene the camera follows)")},
            {"picture", Text("the level list's tile, 256 x 256")},
            {"kid", Described(Closed({{"x", Number("where the kid starts (-7.5 by default)")},
                                      {"skin", Text("the kid's skin")}},
                                     keys.kid),
                              "where the kid starts and its skin")},
            {"stages",
             Described({{"type", "array"}, {"items", std::move(stage)}, {"minItems", 2}, {"maxItems", 4}},
                       "2 to 4 stages, played in order")},
        },
        levelKeys, {"kind", "background", "picture", "stages"});
    // Set last, because assigning Closed's result to out replaces whatever it held before.
    out["description"] = "A level: its background, its tile in the level list and its stages.";
}

}  // namespace LevelFile
