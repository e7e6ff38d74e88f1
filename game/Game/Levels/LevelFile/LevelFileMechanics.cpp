/*
 * Turns a stage's time limit, camera follows, skin changes and animation cues into build data,
 * after checking what the level file says. AddStep hands over the last three; they report a fault
 * at a JSON pointer and return false. A follow or a cue list becomes a node of its own in
 * stage.extraNodes plus a timed event that calls the node by path, while a skin change needs just
 * an event. The number and sound checks, and JSON builders such as RefObject and CallbackStep, are
 * shared with the step code.
 */
#include "Game/Levels/LevelFile/LevelFileMechanics.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/content/ContentLibrary.h"
#include "engine/reflect/FieldCodec.h"

namespace LevelFile {

namespace {

constexpr const char* kCameraChannel = "Events/OnCameraTarget";
constexpr const char* kKidSkeletonAsset = "Skeleton/Character.json";
// The gameplay camera's height in the home scene: a follow moves it sideways only.
constexpr float kCameraY = -0.6f;
// Eases in over about a quarter second, so a prop thrown fast still leads the view.
constexpr float kFollowSmoothing = 0.25f;

// Gives null when the path does not resolve and a discarded value when the text is not JSON, since
// parse is told not to throw. Neither is an object, so one is_object() test by the caller covers
// both.
json ReadJson(const std::filesystem::path& root, const std::string& path) {
    const std::filesystem::path file = tarn::ContentLibrary::ResolveFile(root, path);
    if (file.empty())
        return json();
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// The skin names of the kid's skeleton; null when the skeleton cannot be read (its own check
// reports that).
const std::set<std::string>* KidSkins(const std::filesystem::path& root) {
    // Kept per content root, so the skins of a root are read once. Map entries do not move when
    // others are added, so the returned pointers stay valid. A failed read is not stored and is
    // tried again on the next call.
    static std::map<std::filesystem::path, std::set<std::string>> known;
    if (auto found = known.find(root); found != known.end())
        return &found->second;
    const json asset = ReadJson(root, kKidSkeletonAsset);
    // contains() comes before [] because [] on a const json must not be given a missing key.
    if (!asset.is_object() || !asset.contains("fields") || !asset["fields"].contains("_skeletonJson") ||
        !asset["fields"]["_skeletonJson"].is_string())
        return nullptr;
    // Two files are involved: the asset's _skeletonJson field holds the path of the skeleton data,
    // which lists the skins.
    const json skeleton = ReadJson(root, asset["fields"]["_skeletonJson"].get<std::string>());
    if (!skeleton.is_object() || !skeleton.contains("skins") || !skeleton["skins"].is_array())
        return nullptr;
    std::set<std::string> names;
    for (const json& skin : skeleton["skins"])
        if (skin.is_object() && skin.contains("name") && skin["name"].is_string())
            names.insert(skin["name"].get<std::string>());
    return &(known[root] = std::move(names));
}

}  // namespace

bool CheckSkin(const Context& context, const json& skin, const std::string& pointer) {
    if (!skin.is_string() || skin.get<std::string>().empty()) {
        context.Error(pointer, "expected the name of a skin of the kid, got " + tarn::JsonKindName(skin));
        return false;
    }
    const std::set<std::string>* skins = KidSkins(context.expansion.root());
    // With no skin list to compare against, a non-empty name passes.
    if (skins && !skins->count(skin.get<std::string>())) {
        std::string names;
        for (const std::string& name : *skins)
            names += (names.empty() ? "" : ", ") + name;
        context.Error(pointer, "the kid has no skin '" + skin.get<std::string>() + "' (its skins: " + names + ")");
        return false;
    }
    return true;
}

void AddTimeLimit(const Context& context, StageBuild& stage, const json& seconds,
                  const std::string& pointer) {
    float limit = 0;
    if (!ReadNumber(context, seconds, pointer, limit))
        return;
    // Zero is refused too, and stage.timeLimit keeps its earlier value after a fault.
    if (limit <= 0) {
        context.Error(pointer, "a time limit is a number of seconds above 0");
        return;
    }
    // The HUD's countdown reads the limit from the stage when the buttons come up.
    stage.timeLimit = limit;
}

bool AddFollow(const Context& context, StageBuild& stage, const json& target, float time,
               const std::string& pointer, std::vector<TimedEvent>& events) {
    // The null target stays in place for "follow": null, which is how the camera is told to stop.
    json data = {{"target", nullptr},
                 {"onlyUsedOffsetY", true},
                 {"smoothTimeMax", kFollowSmoothing},
                 {"offset", json::array({0, kCameraY, 0})}};
    if (target.is_string() && target.get<std::string>() == "Kid") {
        // The kid stays where the last stage left it, so a stage on a wide scene may start by
        // bringing the camera to it.
        data["target"] = RefObject(kKidPath, "Transform");
    } else if (!target.is_null()) {
        if (!target.is_string() || !stage.props.count(target.get<std::string>())) {
            context.Error(pointer + "/follow",
                          target.is_string()
                              ? "no prop '" + target.get<std::string>() + "' in this stage (\"Kid\" is the kid)"
                              : "expected the name of a prop or null, got " + tarn::JsonKindName(target));
            return false;
        }
        data["target"] = RefObject(stage.props.at(target.get<std::string>()).path, "Transform");
    }
    // The number is the node's place in extraNodes, which follows, cues, colour tweens and sound
    // lists share: with two nodes already there, the first follow is Follow3. That keeps the
    // names, and so the paths built from them, distinct.
    const std::string name = "Follow" + std::to_string(stage.extraNodes.size() + 1);
    json fields = {{"_data", std::move(data)}};
    std::string reason;
    // The event field is set when the channel's file resolves in the content folder; otherwise it
    // is left out rather than pointing at nothing.
    if (!tarn::ContentLibrary::ResolveFile(context.expansion.root(), std::string(kCameraChannel) + ".json",
                                           &reason)
             .empty())
        fields["_onCameraTargetEvent"] = RefAsset(kCameraChannel);
    json node = {{"name", name},
                 {"components",
                  json::array({{{"type", "CameraSendFollowTargetData"}, {"fields", std::move(fields)}}})}};
    stage.extraNodes.emplace_back(std::move(node), pointer);
    // The node is addressed by stage path and name, so the name here must match the one stored in
    // the node.
    events.push_back(
        {time,
         CallbackStep(time,
                      Call(RefObject(stage.path + "/" + name, "CameraSendFollowTargetData"), "OnSendData")),
         pointer});
    return true;
}

bool AddSkin(const Context& context, const json& skin, float time, const std::string& pointer,
             std::vector<TimedEvent>& events) {
    if (!CheckSkin(context, skin, pointer + "/skin"))
        return false;
    events.push_back(
        {time,
         {{"time", time},
          {"kind", "Skin"},
          {"skin", {{"skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")}, {"skinName", skin}}}},
         pointer});
    return true;
}

bool AddAnimationCues(const Context& context, StageBuild& stage, const std::string& animation, bool loop,
                      const json& cues, float time, const std::string& pointer, std::vector<TimedEvent>& events) {
    if (!cues.is_array() || cues.empty()) {
        context.Error(pointer, "expected a list of cues ([{\"at\": 0.5, \"sound\": \"bonk\"}]), got " +
                                   tarn::JsonKindName(cues));
        return false;
    }
    json records = json::array();
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const std::string at = pointer + "/" + std::to_string(i);
        const json& cue = cues[i];
        // Two required keys and a size of 2 together rule out an extra key.
        if (!cue.is_object() || !cue.contains("at") || !cue.contains("sound") || cue.size() != 2) {
            context.Error(at, "a cue is {\"at\": fraction of the animation from 0 to 1, \"sound\": name}");
            return false;
        }
        float percent = 0;
        if (!ReadNumber(context, cue["at"], at + "/at", percent))
            return false;
        if (percent < 0 || percent > 1) {
            context.Error(at + "/at", "a cue's \"at\" is a fraction of the animation, from 0 to 1");
            return false;
        }
        std::string sound;
        if (!CheckSound(context, cue["sound"], at + "/sound", sound))
            return false;
        // A reference to a sound under Level/Sfx goes together with an entry in stage.sounds;
        // AddStep pairs them in the same way for its sound and pop steps.
        stage.sounds->insert(sound);
        records.push_back(
            {{"percent", percent},
             {"response", json::array({Call(RefObject("Level/Sfx/" + sound, "PlayAudio"), "OnPlaySound")})}});
    }
    const std::string name = "Cues" + std::to_string(stage.extraNodes.size() + 1);
    json node = {{"name", name},
                 {"components",
                  json::array({{{"type", "SkeletonPlayAnimation"},
                                {"fields",
                                 {{"_nameAnimation", animation},
                                  {"_loopAnimation", loop},
                                  {"_arrSkeletonAnimationEvents", std::move(records)},
                                  {"_skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")}}}}})}};
    // Reached after the whole list has passed, so one bad cue leaves neither a node nor an event.
    stage.extraNodes.emplace_back(std::move(node), pointer);
    events.push_back(
        {time, CallbackStep(time, Call(RefObject(stage.path + "/" + name, "SkeletonPlayAnimation"), "OnPlay")),
         pointer});
    return true;
}

}  // namespace LevelFile
