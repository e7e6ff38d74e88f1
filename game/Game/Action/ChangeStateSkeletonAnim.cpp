/*
 * Starts a chosen animation on a skeleton and lists the animations it offers. Action picks by
 * index from the live skeleton's data, while AnimationNames reads the data asset. Both use the
 * data's order, so a position in the list is a valid animationIndex.
 */
#include "Game/Action/ChangeStateSkeletonAnim.h"

namespace Timeline {

void ChangeStateSkeletonAnim::Action() {
    tarn::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton || !skeleton->AnimationState()) return;
    // Both settings are applied before the index check, so they change even when no animation is
    // started.
    skeleton->SetTimeScale(timeScale);
    skeleton->SetUnscaledTime(unscaledTime);
    const auto& animations = skeleton->Skeleton()->Data().Animations();
    // With three animations, indexes 0 to 2 pass, while -1 and 3 stop here.
    if (animationIndex < 0 || animationIndex >= static_cast<int>(animations.size())) return;
    tarn::TrackEntryHandle entry =
        skeleton->AnimationState()->SetAnimation(0, animations[animationIndex].Name(), loop);
    // An offset of 0.25 and a trackTime of 1 start the animation 1.25 seconds in.
    if (entry) entry->SetTrackTime(offset + trackTime);
}

std::vector<std::string> ChangeStateSkeletonAnim::AnimationNames() {
    tarn::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton) {
        animDurations = {0};
        return {"None"};
    }
    animationNames.clear();
    animDurations.clear();
    tarn::SkeletonDataAsset* asset = skeleton->skeletonDataAsset();
    // A missing asset or missing data leaves both lists empty.
    if (auto data = asset ? asset->GetSkeletonData() : nullptr) {
        for (const tarn::Animation& animation : data->Animations()) {
            animationNames.push_back(animation.Name());
            animDurations.push_back(animation.Duration());
        }
    }
    return animationNames;
}

}  // namespace Timeline

TARN_REFLECT(Timeline::ChangeStateSkeletonAnim, "Timeline.ChangeStateSkeletonAnim") {
    using Timeline::ChangeStateSkeletonAnim;
    type.Field("offset", &ChangeStateSkeletonAnim::offset)
        .Field("skeletonAnimation", &ChangeStateSkeletonAnim::skeletonAnimation)
        .Field("animationIndex", &ChangeStateSkeletonAnim::animationIndex)
        .Field("animDurations", &ChangeStateSkeletonAnim::animDurations)
        .Field("animationNames", &ChangeStateSkeletonAnim::animationNames)
        .Field("trackTime", &ChangeStateSkeletonAnim::trackTime)
        .Field("timeScale", &ChangeStateSkeletonAnim::timeScale)
        .Field("loop", &ChangeStateSkeletonAnim::loop)
        .Field("unscaledTime", &ChangeStateSkeletonAnim::unscaledTime);
}
