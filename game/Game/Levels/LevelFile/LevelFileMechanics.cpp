#include "Game/Levels/LevelFile/LevelFileMechanics.h"

#include "engine/content/ContentLibrary.h"
#include "engine/reflect/FieldCodec.h"

namespace LevelFile {

namespace {

constexpr const char* kCameraChannel = "Events/OnCameraTarget";

}  // namespace

void AddTimeLimit(const Context& context, StageBuild& stage, const json& seconds,
                  const std::string& pointer) {
    float limit = 0;
    if (!ReadNumber(context, seconds, pointer, limit))
        return;
    if (limit <= 0) {
        context.Error(pointer, "a time limit is a number of seconds above 0");
        return;
    }
    json node = {
        {"name", "Timer"},
        {"components",
         json::array({{{"type", "TimeLimited"}, {"fields", {{"TimeLimit", limit}, {"isPaused", true}}}}})}};
    stage.extraNodes.emplace_back(std::move(node), pointer);
    const json timer = RefObject(stage.path + "/Timer", "TimeLimited");
    stage.onButtons.push_back(Call(timer, "Play"));
    stage.onOutcome.push_back(Call(timer, "Stop"));
}

bool AddFollow(const Context& context, StageBuild& stage, const json& target, float time,
               const std::string& pointer, std::vector<TimedEvent>& events) {
    json data = {{"target", nullptr}};
    if (!target.is_null()) {
        if (!target.is_string() || !stage.props.count(target.get<std::string>())) {
            context.Error(pointer + "/follow",
                          target.is_string()
                              ? "no prop '" + target.get<std::string>() + "' in this stage"
                              : "expected the name of a prop or null, got " + tarn::JsonKindName(target));
            return false;
        }
        data["target"] = RefObject(stage.props.at(target.get<std::string>()).path, "Transform");
    }
    const std::string name = "Follow" + std::to_string(stage.extraNodes.size() + 1);
    json fields = {{"_data", std::move(data)}};
    std::string reason;
    if (!tarn::ContentLibrary::ResolveFile(context.expansion.root(), std::string(kCameraChannel) + ".json",
                                           &reason)
             .empty())
        fields["_onCameraTargetEvent"] = RefAsset(kCameraChannel);
    json node = {{"name", name},
                 {"components",
                  json::array({{{"type", "CameraSendFollowTargetData"}, {"fields", std::move(fields)}}})}};
    stage.extraNodes.emplace_back(std::move(node), pointer);
    events.push_back(
        {time,
         CallbackStep(time,
                      Call(RefObject(stage.path + "/" + name, "CameraSendFollowTargetData"), "OnSendData")),
         pointer});
    return true;
}

bool AddSkin(const Context& context, const json& skin, float time, const std::string& pointer,
             std::vector<TimedEvent>& events) {
    if (!skin.is_string() || skin.get<std::string>().empty()) {
        context.Error(pointer + "/skin",
                      "expected the name of a skin of the kid, got " + tarn::JsonKindName(skin));
        return false;
    }
    events.push_back(
        {time,
         {{"time", time},
          {"kind", "Skin"},
          {"skin", {{"skeletonAnimation", RefObject(kKidPath, "SkeletonAnimation")}, {"skinName", skin}}}},
         pointer});
    return true;
}

}  // namespace LevelFile
