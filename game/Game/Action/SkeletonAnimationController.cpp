/*
 * Plays skeleton animations by index on track 0 of whichever skeleton component shares the object,
 * with the world one tried before the UI one. The two lookups fill the cached references on first
 * use, and the finders for the data and the animation state build on them. PlayAnim takes its
 * index from the skeleton data itself, while AddAnim takes it from animationNames, the list
 * GetAnimNames rebuilds, so that list must match the skeleton before anything is queued.
 */
#include "Game/Action/SkeletonAnimationController.h"

#include "engine/core/Log.h"

tarn::SkeletonAnimation* SkeletonAnimationController::SkeletonAnimation() {
    if (!skeletonAnimation) skeletonAnimation = GetComponent<tarn::SkeletonAnimation>();
    return skeletonAnimation.get();
}

tarn::SkeletonGraphic* SkeletonAnimationController::SkeletonGraphic() {
    if (!skeletonGraphic) skeletonGraphic = GetComponent<tarn::SkeletonGraphic>();
    return skeletonGraphic.get();
}

// Tries the cached references first and searches the object only when both are empty. The search
// fills the cached member as a side effect, which is why the branches after it can read the member
// directly. Gives null when there is no component or no asset.
std::shared_ptr<const tarn::SkeletonData> SkeletonAnimationController::FindSkeletonData() {
    tarn::SkeletonDataAsset* asset = nullptr;
    if (skeletonAnimation) asset = skeletonAnimation->skeletonDataAsset();
    else if (skeletonGraphic) asset = skeletonGraphic->skeletonDataAsset();
    else if (SkeletonAnimation()) asset = skeletonAnimation->skeletonDataAsset();
    else if (SkeletonGraphic()) asset = skeletonGraphic->skeletonDataAsset();
    return asset ? asset->GetSkeletonData() : nullptr;
}

// Unlike FindSkeletonData, this looks for the world component before it considers a cached UI one.
// PlayAnim calls it first, so that the cache is settled and the state and the data come from the
// same component.
tarn::AnimationState* SkeletonAnimationController::FindAnimationState() {
    if (tarn::SkeletonAnimation* world = SkeletonAnimation()) {
        tarn::Log::Warning("Skeleton anim Animation State");
        return world->AnimationState();
    }
    if (tarn::SkeletonGraphic* ui = SkeletonGraphic()) {
        tarn::Log::Warning("Skeleton Graphic Animation State");
        return ui->AnimationState();
    }
    tarn::Log::Warning("Animation State Is Null");
    return nullptr;
}

void SkeletonAnimationController::GetAnimNames() {
    std::shared_ptr<const tarn::SkeletonData> data = FindSkeletonData();
    if (!data) {
        // Without skeleton data the list holds this one placeholder instead of names left over
        // from an earlier call.
        animationNames = {"None"};
        return;
    }
    animationNames.clear();
    for (const tarn::Animation& animation : data->Animations()) animationNames.push_back(animation.Name());
}

float SkeletonAnimationController::PlayAnim(int animationIndex) { return PlayAnim(animationIndex, false); }

float SkeletonAnimationController::PlayAnim(int animationIndex, bool loop) {
    tarn::AnimationState* state = FindAnimationState();
    // Holding the shared pointer keeps the data alive while the references into it below are in
    // use.
    std::shared_ptr<const tarn::SkeletonData> data = FindSkeletonData();
    if (!state || !data) return 0;
    const auto& animations = data->Animations();
    // With 3 animations the indices 0 to 2 play, while -1 and 3 return 0 and leave the track as it
    // was. The cast keeps the comparison between signed numbers.
    if (animationIndex < 0 || animationIndex >= static_cast<int>(animations.size())) return 0;
    const tarn::Animation& animation = animations[animationIndex];
    state->SetAnimation(0, animation.Name(), loop);
    return animation.Duration();
}

void SkeletonAnimationController::AddAnim(int animationIndex, float delay, bool loop) {
    tarn::AnimationState* state = FindAnimationState();
    if (!state || animationIndex < 0 || animationIndex >= static_cast<int>(animationNames.size())) return;
    state->AddAnimation(0, animationNames[animationIndex], loop, delay);
}

TARN_REFLECT(SkeletonAnimationController, "SkeletonAnimationController") {
    // PlayAnim is overloaded, so each registration below needs a cast to say which signature it
    // means.
    type.Field("skeletonAnimation", &SkeletonAnimationController::skeletonAnimation)
        .Field("skeletonGraphic", &SkeletonAnimationController::skeletonGraphic)
        .Field("animationNames", &SkeletonAnimationController::animationNames)
        .Operation("GetAnimNames", &SkeletonAnimationController::GetAnimNames)
        .Operation("EnableOnInspector", &SkeletonAnimationController::EnableOnInspector)
        .Operation("PlayAnim", static_cast<float (SkeletonAnimationController::*)(int)>(&SkeletonAnimationController::PlayAnim))
        .Operation("PlayAnim",
                   static_cast<float (SkeletonAnimationController::*)(int, bool)>(&SkeletonAnimationController::PlayAnim))
        .Operation("AddAnim", &SkeletonAnimationController::AddAnim);
}
