/*
 * Checks one step of a level file and expands it into the timed events that play it. AddStep is
 * the way in: it finds the step's single action in the StepKinds table, refuses keys that action
 * does not take, reads "at", then lets the action's branch read its values and append events.
 * Colour tweens and sound lists also put a node into stage.extraNodes, and finish is raised to the
 * latest end known so far. Faults go to the context with a JSON pointer and the result is false.
 * The readers and JSON builders also serve the follow, skin and cue code.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "Game/Levels/LevelFile/LevelFileBuild.h"
#include "Game/Levels/LevelFile/LevelFileMechanics.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/tween/Ease.h"
#include "engine/ui/ImageFileSize.h"

namespace LevelFile {

namespace {

// The character's animations in the order of its skeleton data.
constexpr std::array<const char*, 8> kAnimations = {"idle", "walk",    "talk",    "happy",
                                                    "sad",  "dance_1", "dance_2", "wave"};
constexpr float kDefaultLength = 0.4f;
constexpr float kPopLength = 0.35f;
constexpr const char* kAudioManagerFile = "Prefab/AudioManager.json";

// The action keys a step may carry, each with the other keys it takes.
struct StepKind {
    const char* action;
    // Keys outside this list, other than "at" and the action itself, make AddStep refuse the step.
    std::vector<const char*> options;
};

const std::vector<StepKind>& StepKinds() {
    // Built once and never changed, so AddStep can keep a pointer to an entry. A new action needs
    // an entry here and a branch in AddStep: without the branch the step would be accepted and
    // produce no event.
    static const std::vector<StepKind> kinds = {
        {"walk", {"for"}},
        {"anim", {"loop", "cues"}},
        {"move", {"to", "for", "ease"}},
        {"scale", {"to", "for", "ease"}},
        {"turn", {"to", "for", "ease"}},
        {"fade", {"to", "for", "ease"}},
        {"tint", {"to", "for", "ease"}},
        {"show", {}},
        {"hide", {}},
        {"pop", {"size"}},
        {"sound", {}},
        {"sounds", {"loops"}},
        {"skin", {}},
        {"follow", {}},
        {"buttons", {}},
    };
    return kinds;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string KnownActions() {
    std::string names;
    for (const auto& kind : StepKinds())
        names += (names.empty() ? "" : ", ") + std::string(kind.action);
    return names;
}

json Vector3(float x, float y, float z) {
    return json::array({x, y, z});
}

// The prop (or the kid) a step names.
const Prop* FindTarget(const Context& context, const StageBuild& stage, const json& value,
                       const std::string& pointer, bool allowKid) {
    // Static, so that the returned pointer outlives the call. The move branch later tells the kid
    // apart by its path, not its name.
    static const Prop kid{"Kid", kKidPath, 0};
    if (!value.is_string()) {
        context.Error(pointer, "expected the name of a prop, got " + tarn::JsonKindName(value));
        return nullptr;
    }
    const std::string name = value.get<std::string>();
    // Tested before the props, so where the kid is allowed "Kid" means the kid, whatever the props
    // are called.
    if (allowKid && name == "Kid")
        return &kid;
    auto found = stage.props.find(name);
    if (found == stage.props.end()) {
        std::string names;
        for (const auto& [known, prop] : stage.props)
            names += (names.empty() ? "" : ", ") + known;
        context.Error(pointer, "no prop " + Quoted(name) + " in this stage (its props: " +
                                   (names.empty() ? std::string("none") : names) +
                                   (allowKid ? "; \"Kid\" names the kid)" : ")"));
        return nullptr;
    }
    // Points into stage.props, so it is good for as long as that entry stays there.
    return &found->second;
}

bool ReadEase(const Context& context, const json& step, const std::string& pointer, std::string& ease) {
    ease = "OutQuad";
    if (!step.contains("ease"))
        return true;
    const json& value = step["ease"];
    if (value.is_string()) {
        // The match is exact, so "outquad" is refused. A value that is not a string skips the loop
        // and ends at the same error below.
        for (const auto& [name, unused] : tarn::EnumEntries<tarn::Ease>()) {
            if (value.get<std::string>() == name) {
                ease = std::string(name);
                return true;
            }
        }
    }
    context.Error(pointer + "/ease",
                  "unknown ease " + (value.is_string() ? Quoted(value.get<std::string>()) : value.dump()) +
                      ": Linear, or In, Out or InOut with Sine, Quad, Cubic, Quart, Quint, Expo, "
                      "Circ, Back, Elastic or Bounce (OutBounce)");
    return false;
}

bool ReadLength(const Context& context, const json& step, const std::string& pointer, float fallback,
                float& length) {
    length = fallback;
    if (!step.contains("for"))
        return true;
    if (!ReadNumber(context, step["for"], pointer + "/for", length))
        return false;
    // Zero is allowed and gives a step that ends when it starts.
    if (length < 0) {
        context.Error(pointer + "/for", "a length cannot be negative");
        return false;
    }
    return true;
}

// What every tween step needs besides its own "to": its target, its ease and its length, and a
// "to" at all. False after reporting the first fault.
bool ReadTween(const Context& context, const StageBuild& stage, const json& step, const std::string& action,
               const std::string& pointer, bool allowKid, const Prop*& prop, std::string& ease,
               float& length) {
    // AddStep has already found the action key in the step, so [] has something to read. The ||
    // chain stops at the first failure, so one fault is reported rather than several.
    prop = FindTarget(context, stage, step[action], pointer + "/" + action, allowKid);
    if (!prop || !ReadEase(context, step, pointer, ease) ||
        !ReadLength(context, step, pointer, kDefaultLength, length))
        return false;
    // Only its presence is tested; its shape depends on the action and is read by the caller.
    if (!step.contains("to")) {
        context.Error(pointer + "/to", "a \"" + action + "\" step needs \"to\"");
        return false;
    }
    return true;
}

// Moves, walks and turns ask for a local origin, while a scale passes false and carries no origin
// key.
json TweenStep(float time, const std::string& path, const char* transformType, json to, float length,
               const std::string& ease, bool local) {
    json tween = {{"controlObj", RefObject(path)},
                  {"transformType", transformType},
                  {"to", std::move(to)},
                  {"duration", length},
                  {"ease", ease}};
    if (local)
        tween["origin"] = "Local";
    return {{"time", time}, {"kind", "Tween"}, {"tween", std::move(tween)}};
}

// The index is a position in kAnimations, so 0 is idle and 1 is walk.
json AnimationStep(float time, int index, bool loop) {
    return {{"time", time},
            {"kind", "Animation"},
            {"animation",
             {{"skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")},
              {"animationIndex", index},
              {"loop", loop}}}};
}

// "#RRGGBB" (opaque) or "#RRGGBBAA", as designers copy them from a drawing program.
bool ReadHexColour(const json& value, std::string& colour) {
    if (!value.is_string())
        return false;
    const std::string text = value.get<std::string>();
    // The length test comes first, since begin() + 1 needs at least one character. Seven is '#'
    // with six digits, nine is '#' with eight. The lambda takes an unsigned char because isxdigit
    // is undefined for negative values other than EOF.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        !std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    // "#6CC551" becomes "#6CC551FF"; a text with eight digits is kept as written.
    colour = text.size() == 7 ? text + "FF" : text;
    return true;
}

// A fade or tint plays through a colour tween of its own beside the props, so that it also runs
// on a prop that is hidden at the time and leaves the prop's other steps alone.
bool AddColour(const Context& context, StageBuild& stage, const json& step, const std::string& action,
               float at, const std::string& pointer, std::vector<TimedEvent>& events, float& finish) {
    const Prop* prop = nullptr;
    std::string ease;
    float length = 0;
    // The false leaves the kid out as a target; the tween below refers to the target's
    // SpriteRenderer.
    if (!ReadTween(context, stage, step, action, pointer, false, prop, ease, length))
        return false;
    const json& to = step["to"];
    json fields = {{"animDuration", length},
                   {"ease", ease},
                   {"_spriteRenderer", RefObject(prop->path, "SpriteRenderer")}};
    if (action == "fade") {
        float opacity = 0;
        if (!ReadNumber(context, to, pointer + "/to", opacity))
            return false;
        if (opacity < 0 || opacity > 1) {
            context.Error(pointer + "/to", "an opacity runs from 0 (gone) to 1 (solid), got " + to.dump());
            return false;
        }
        // Only the opacity changes: the prop keeps its own colour.
        fields["_followColorGraphic"] = true;
        // A fade to 0.25 gives [1, 1, 1, 0.25]; a tint puts its eight-digit colour text in the
        // same field.
        fields["_colorValue"] = json::array({1, 1, 1, opacity});
    } else {
        std::string colour;
        if (!ReadHexColour(to, colour)) {
            context.Error(pointer + "/to",
                          "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\" (\"#6CC551\"), got " +
                              (to.is_string() ? Quoted(to.get<std::string>()) : to.dump()));
            return false;
        }
        fields["_colorValue"] = colour;
    }
    const std::string name = "Colour" + std::to_string(stage.extraNodes.size() + 1);
    // The checks are over by this point, so a refused step leaves no node, no entry in
    // colouredProps and no event behind.
    stage.extraNodes.emplace_back(
        json{{"name", name},
             {"components",
              json::array({{{"type", "TarnTweenSpriteRendererColor"}, {"fields", std::move(fields)}}})}},
        pointer);
    stage.colouredProps.insert(prop->path);
    events.push_back(
        {at,
         CallbackStep(at, Call(RefObject(stage.path + "/" + name, "TarnTweenSpriteRendererColor"),
                               "In_TarnAnimation_PlayNoCallback")),
         pointer});
    // A fade at 2 with the default length ends at 2.4; if an earlier step already finished later,
    // that value stays.
    finish = std::max(finish, at + length);
    return true;
}

json SoundCall(const std::string& name) {
    return Call(RefObject("Level/Sfx/" + name, "PlayAudio"), "OnPlaySound");
}

}  // namespace

json RefObject(const std::string& path, const char* component) {
    json ref = {{"object", path}};
    // Without a component the reference means the object itself, as the SetActive calls and the
    // transform tweens use it.
    if (component)
        ref["component"] = component;
    return ref;
}

json RefAsset(const std::string& path) {
    return {{"asset", path}};
}

json Call(json target, const std::string& operation) {
    return {{"target", std::move(target)}, {"call", operation}};
}

json Call(json target, const std::string& operation, json argument) {
    return {{"target", std::move(target)}, {"call", operation}, {"arg", std::move(argument)}};
}

// "callback" holds a list, here with one call. The time is also stored in the TimedEvent around
// this JSON, and the callers pass the same value to both.
json CallbackStep(float time, json call) {
    return {{"time", time}, {"kind", "Callback"}, {"callback", json::array({std::move(call)})}};
}

// The type test must come first, since get() throws on a value that is not a number. The range is
// then checked in double: 1e39 is finite there but above the float limit of about 3.4e38, so it is
// refused. After a fault, out keeps its old value.
bool ReadNumber(const Context& context, const json& value, const std::string& pointer, float& out) {
    // A number beyond a float would play as infinity.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::abs(value.get<double>()) > std::numeric_limits<float>::max()) {
        context.Error(pointer, value.is_number() ? "expected a number that fits a float, got " + value.dump()
                                                 : "expected a number, got " + tarn::JsonKindName(value));
        return false;
    }
    out = value.get<float>();
    return true;
}

bool ReadPoint(const Context& context, const json& value, const std::string& pointer, float& x, float& y) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        context.Error(
            pointer, "expected [x, y], got " + (value.is_array() ? value.dump() : tarn::JsonKindName(value)));
        return false;
    }
    // ReadNumber adds the range check and points at the single coordinate, /0 or /1. If y fails, x
    // has already been written, so neither should be used after false.
    return ReadNumber(context, value[0], pointer + "/0", x) &&
           ReadNumber(context, value[1], pointer + "/1", y);
}

bool CheckPicture(const Context& context, const json& value, const std::string& pointer, std::string& path,
                  float* heightUnits, float* widthUnits) {
    if (!value.is_string()) {
        context.Error(pointer, "expected the path of a picture (\"art/props/door.svg\"), got " +
                                   tarn::JsonKindName(value));
        return false;
    }
    const std::string named = value.get<std::string>();
    std::string reason;
    std::filesystem::path file = tarn::ContentLibrary::ResolveFile(context.expansion.root(), named, &reason);
    if (file.empty()) {
        context.Error(pointer, "picture '" + named + "': " + reason);
        return false;
    }
    auto size = tarn::ReadImageFileSize(file.string(), reason);
    if (!size) {
        context.Error(pointer, "picture '" + named + "': " + reason);
        return false;
    }
    // The outputs are written after the last check, so a fault leaves them untouched. The path is
    // the name as the level file gives it, not the resolved one.
    path = named;
    // A null pointer means the caller does not need this size. The result is pixels divided by
    // kPixelsPerUnit.
    if (heightUnits)
        *heightUnits = static_cast<float>(size->height) / kPixelsPerUnit;
    if (widthUnits)
        *widthUnits = static_cast<float>(size->width) / kPixelsPerUnit;
    return true;
}

namespace {

// The clip ids of the audio manager's table: a sound plays by its id.
const std::set<std::string>* AudioTable(const std::filesystem::path& root) {
    // One table per content root, read on first use and kept. A missing or unparsable file is not
    // remembered, so the next call tries again, and the pointers handed out stay valid as tables
    // for other roots are added.
    static std::map<std::filesystem::path, std::set<std::string>> tables;
    if (auto found = tables.find(root); found != tables.end())
        return &found->second;
    std::filesystem::path file = tarn::ContentLibrary::ResolveFile(root, kAudioManagerFile);
    if (file.empty())
        return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json document = json::parse(text.str(), nullptr, false);
    if (document.is_discarded())
        return nullptr;
    std::set<std::string> ids;
    // A std::function because the lambda has to call itself. It walks down through objects and
    // arrays alike, so a clipId counts at whatever depth it sits.
    std::function<void(const json&)> collect = [&](const json& value) {
        if (value.is_object()) {
            if (value.contains("clipId") && value["clipId"].is_string())
                ids.insert(value["clipId"].get<std::string>());
            for (const auto& member : value)
                collect(member);
        } else if (value.is_array()) {
            for (const auto& member : value)
                collect(member);
        }
    };
    collect(document);
    return &(tables[root] = std::move(ids));
}

}  // namespace

std::vector<std::string> StepKeys() {
    // The set drops repeats: "to" is an option of five actions but comes out once. It also puts
    // the keys in alphabetical order.
    std::set<std::string> keys = {"at"};
    for (const auto& kind : StepKinds()) {
        keys.insert(kind.action);
        keys.insert(kind.options.begin(), kind.options.end());
    }
    return {keys.begin(), keys.end()};
}

bool CheckSound(const Context& context, const json& value, const std::string& pointer, std::string& name) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        context.Error(pointer, "expected the name of a sound (\"whoosh\" for sounds/whoosh.wav), got " +
                                   tarn::JsonKindName(value));
        return false;
    }
    // Set before the remaining checks, so name can be relied on only when the result is true.
    name = value.get<std::string>();
    std::string reason;
    const std::string file = "sounds/" + name + ".wav";
    // Comes before the file lookup so that a path such as "sounds/whoosh" gets the hint about
    // names instead of a message about a file.
    if (name.find('/') != std::string::npos) {
        context.Error(pointer,
                      "'" + name + "' is not a sound's name: write \"whoosh\" for sounds/whoosh.wav");
        return false;
    }
    if (tarn::ContentLibrary::ResolveFile(context.expansion.root(), file, &reason).empty()) {
        context.Error(pointer, "no sound '" + name + "': " + file + ": " + reason);
        return false;
    }
    const std::set<std::string>* table = AudioTable(context.expansion.root());
    // A null table means it could not be read; the sound then passes on the strength of its file.
    if (table && !table->count(name)) {
        context.Error(pointer, "the sound '" + name + "' is not in the audio manager's table (" +
                                   std::string(kAudioManagerFile) + "), so it would not play");
        return false;
    }
    return true;
}

bool AddStep(const Context& context, StageBuild& stage, const json& step, const std::string& pointer,
             bool situation, std::vector<TimedEvent>& events, float& finish) {
    if (!step.is_object()) {
        context.Error(pointer, "expected a step object ({\"at\": 0.5, \"show\": \"Puddle\"}), got " +
                                   tarn::JsonKindName(step));
        return false;
    }
    const StepKind* kind = nullptr;
    // The loop goes on after a match in order to catch a second action.
    for (const auto& candidate : StepKinds()) {
        if (!step.contains(candidate.action))
            continue;
        if (kind) {
            context.Error(pointer + "/" + candidate.action, "a step does one thing: it has both \"" +
                                                                std::string(kind->action) + "\" and \"" +
                                                                candidate.action + "\"");
            return false;
        }
        kind = &candidate;
    }
    if (!kind) {
        context.Error(pointer, "a step needs one action: " + KnownActions());
        return false;
    }
    // A flag instead of a return, so that several unknown keys are reported in one pass.
    bool ok = true;
    for (auto it = step.begin(); it != step.end(); ++it) {
        const std::string& key = it.key();
        // An option of another action counts as unknown: "ease" is refused in a "show" step.
        const bool known = key == "at" || key == kind->action ||
                           std::any_of(kind->options.begin(), kind->options.end(),
                                       [&](const char* option) { return key == option; });
        if (!known) {
            context.Error(pointer + "/" + tarn::EscapePointerToken(key),
                          "unknown key " + Quoted(key) + " in this \"" + kind->action + "\" step");
            ok = false;
        }
    }
    float at = 0;
    if (!step.contains("at")) {
        context.Error(pointer + "/at", "a step needs \"at\": its time in seconds from the start of its list");
        return false;
    }
    if (!ReadNumber(context, step["at"], pointer + "/at", at))
        return false;
    if (at < 0) {
        context.Error(pointer + "/at", "a step's time cannot be negative");
        return false;
    }
    // Waits until "at" has been read, so a step with an unknown key and a bad time gets both
    // reports.
    if (!ok)
        return false;

    const std::string action = kind->action;
    const json& value = step[action];
    const std::string here = pointer + "/" + action;
    // Stores the step's pointer with the event, which ties it to its place in the level file. The
    // time given here and the one inside the JSON have to agree.
    auto add = [&](float time, json event) { events.push_back({time, std::move(event), pointer}); };
    // A step counts at least with its start. Tweens, walks and pops add their length later;
    // animations and sounds do not, because their length is not read here.
    finish = std::max(finish, at);

    if (action == "walk") {
        float x = 0, length = 0;
        if (!ReadNumber(context, value, here, x) || !ReadLength(context, step, pointer, 1.6f, length))
            return false;
        // Three events: the looping walk animation, the movement, and idle when it ends. A walk at
        // 1 without "for" switches to idle at 2.6, which is also its finish.
        add(at, AnimationStep(at, 1, true));
        // The target height is kKidY, so a kid that an earlier move raised comes back down while
        // walking.
        add(at, TweenStep(at, kKidPath, "Position", Vector3(x, kKidY, 0), length, "Linear", true));
        add(at + length, AnimationStep(at + length, 0, true));
        finish = std::max(finish, at + length);
    } else if (action == "anim") {
        if (!value.is_string() || std::find_if(kAnimations.begin(), kAnimations.end(), [&](const char* name) {
                                      return value == name;
                                  }) == kAnimations.end()) {
            std::string names;
            for (const char* name : kAnimations)
                names += (names.empty() ? "" : ", ") + std::string(name);
            context.Error(here, "unknown animation " +
                                    (value.is_string() ? Quoted(value.get<std::string>()) : value.dump()) +
                                    ": " + names);
            return false;
        }
        // The position in kAnimations is the index passed on: "happy" is 3 and "wave" is 7.
        // Reordering that array would change which animation plays.
        const int index = static_cast<int>(std::find_if(kAnimations.begin(), kAnimations.end(),
                                                        [&](const char* name) { return value == name; }) -
                                           kAnimations.begin());
        bool loop = true;
        if (step.contains("loop")) {
            if (!step["loop"].is_boolean()) {
                context.Error(pointer + "/loop",
                              "expected true or false, got " + tarn::JsonKindName(step["loop"]));
                return false;
            }
            loop = step["loop"].get<bool>();
        }
        // Three ways to play: with cues through a node of its own, once through the kid's
        // controller, and looping through a plain Animation event.
        if (step.contains("cues")) {
            if (!AddAnimationCues(context, stage, value.get<std::string>(), loop, step["cues"], at,
                                  pointer + "/cues", events))
                return false;
        } else if (!loop) {
            // Played once through the kid's animation controller, which knows the animations by index.
            add(at, CallbackStep(
                        at, Call(RefObject(kKidPath, "SkeletonAnimationController"), "PlayAnim", index)));
        } else {
            add(at, AnimationStep(at, index, loop));
        }
    } else if (action == "move" || action == "scale" || action == "turn") {
        const Prop* prop = nullptr;
        std::string ease;
        float length = 0;
        if (!ReadTween(context, stage, step, action, pointer, true, prop, ease, length))
            return false;
        const json& to = step["to"];
        if (action == "move") {
            // With "to": [3, 2], a prop whose anchor offset is 1.5 ends at y 3.5; for the kid, a y
            // of 0 is its standing height.
            float x = 0, y = 0;
            if (!ReadPoint(context, to, pointer + "/to", x, y))
                return false;
            // The kid's y counts from where it stands; a prop's from its anchor.
            const float nodeY = prop->path == kKidPath ? kKidY + y : y + prop->anchorOffsetY;
            add(at, TweenStep(at, prop->path, "Position", Vector3(x, nodeY, 0), length, ease, true));
        } else if (action == "scale") {
            float x = 0, y = 0;
            // One number scales both axes: 2 gives (2, 2, 1).
            if (to.is_number()) {
                if (!ReadNumber(context, to, pointer + "/to", x))
                    return false;
                y = x;
            } else if (!ReadPoint(context, to, pointer + "/to", x, y)) {
                return false;
            }
            add(at, TweenStep(at, prop->path, "Scale", Vector3(x, y, 1), length, ease, false));
        } else {
            float degrees = 0;
            if (!ReadNumber(context, to, pointer + "/to", degrees))
                return false;
            add(at, TweenStep(at, prop->path, "Rotation", Vector3(0, 0, degrees), length, ease, true));
        }
        finish = std::max(finish, at + length);
    } else if (action == "fade" || action == "tint") {
        // Returned directly, since AddColour appends its own event and raises finish itself.
        return AddColour(context, stage, step, action, at, pointer, events, finish);
    } else if (action == "show" || action == "hide") {
        const Prop* prop = FindTarget(context, stage, value, here, false);
        if (!prop)
            return false;
        add(at, CallbackStep(at, Call(RefObject(prop->path), "SetActive", action == "show")));
    } else if (action == "pop") {
        const Prop* prop = FindTarget(context, stage, value, here, false);
        if (!prop)
            return false;
        float size = 1;
        if (step.contains("size") && !ReadNumber(context, step["size"], pointer + "/size", size))
            return false;
        stage.sounds->insert("popup");
        // Appended in the order made active, sound, growth, all at one time. With "at" 2 the pop
        // ends at 2.35.
        add(at, CallbackStep(at, Call(RefObject(prop->path), "SetActive", true)));
        add(at, CallbackStep(at, SoundCall("popup")));
        add(at, TweenStep(at, prop->path, "Scale", Vector3(size, size, 1), kPopLength, "OutBack", false));
        finish = std::max(finish, at + kPopLength);
    } else if (action == "sound") {
        std::string name;
        if (!CheckSound(context, value, here, name))
            return false;
        stage.sounds->insert(name);
        add(at, CallbackStep(at, SoundCall(name)));
    } else if (action == "sounds") {
        if (!value.is_array() || value.empty()) {
            context.Error(here,
                          "expected a list of sound names ([\"giggle_1\", \"giggle_2\"]), got " +
                              (value.is_array() ? std::string("an empty list") : tarn::JsonKindName(value)));
            return false;
        }
        // These clips are given to the player by file path and not through Level/Sfx, so nothing
        // is entered in stage.sounds.
        json clips = json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string name;
            if (!CheckSound(context, value[i], here + "/" + std::to_string(i), name))
                return false;
            clips.push_back("sounds/" + name + ".wav");
        }
        float loops = 1;
        if (step.contains("loops") && !ReadNumber(context, step["loops"], pointer + "/loops", loops))
            return false;
        // Both 2 and 2.0 pass; 0 and 2.5 do not. No fraction is left for the later cast to int to
        // drop.
        if (loops < 1 || loops != std::floor(loops)) {
            context.Error(pointer + "/loops", "expected a whole number of passes, 1 or more");
            return false;
        }
        // Each list of sounds has its own player, beside the stage's props.
        const std::string name = "Sounds" + std::to_string(stage.extraNodes.size() + 1);
        json node = {
            {"name", name},
            {"components",
             json::array({{{"type", "PlayArrayClips"},
                           {"fields",
                            {{"_arrAudioClips", std::move(clips)},
                             {"_amountLoop", static_cast<int>(loops)},
                             {"onSecondChanceEvent", RefAsset("Events/OnSecondChanceClicked")}}}}})}};
        stage.extraNodes.emplace_back(std::move(node), pointer);
        add(at, CallbackStep(at, Call(RefObject(stage.path + "/" + name, "PlayArrayClips"), "OnPlaySound")));
    } else if (action == "skin") {
        return AddSkin(context, value, at, pointer, events);
    } else if (action == "follow") {
        return AddFollow(context, stage, value, at, pointer, events);
    } else if (action == "buttons") {
        if (!situation) {
            context.Error(here, "the buttons come up in the situation, not in an outcome");
            return false;
        }
        // Comparing json with a bool is strict about type: 1 and "true" are refused as well as
        // false.
        if (value != true) {
            context.Error(here, "expected true");
            return false;
        }
        add(at,
            {{"time", at}, {"kind", "ShowChoiceButton"}, {"showChoiceButton", {{"showChoiceButton", true}}}});
        // The calls held in onButtons run at the moment the buttons appear, each as an event of
        // its own.
        for (const json& call : stage.onButtons)
            add(at, CallbackStep(at, call));
    }
    return true;
}

}  // namespace LevelFile
