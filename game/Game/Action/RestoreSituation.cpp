/*
 * Captures the state of listed transforms, skeletons and sprites, plus the main camera, and writes
 * it back later. SaveInfor asks each entry to record its own object, then notes the camera's
 * position and follow record; Restore replays the entries in the same order and handles the camera
 * last. The runtime, and through it the clock and the camera, is reached through the first live
 * transform or skeleton in the lists. The stored index and offset are not used by Restore itself:
 * they tell the sequencer where to play on.
 */
#include "Game/Action/RestoreSituation.h"

#include <memory>

#include "Utility/Logger/GameLogger.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"

namespace Timeline {

void RestoreSituation::RestoreTransformInfor::SaveInfor() {
    tarn::Transform* transform = saveInfoTransform.get();
    if (!transform) return;
    localPosition = transform->localPosition();
    localRotation = transform->localEulerAngles();
    localScale = transform->localScale();
    isActive = transform->gameObject().activeSelf();
}

void RestoreSituation::RestoreTransformInfor::Restore() {
    tarn::Transform* transform = saveInfoTransform.get();
    if (!transform) return;
    transform->SetLocalPosition(localPosition);
    transform->SetLocalEulerAngles(localRotation);
    transform->SetLocalScale(localScale);
    transform->gameObject().SetActive(isActive);
}

void RestoreSituation::RestoreSkeletonAnimInfor::SaveInfor() {
    tarn::SkeletonAnimation* skeleton = skeletonAnimation.get();
    // Returning here leaves the values of an earlier capture in place, skinCaptured included.
    if (!skeleton || !skeleton->AnimationState()) {
        tarn::Log::Warning("Skeleton state is null");
        return;
    }
    animationStateName = skeleton->CurrentAnimationName();
    animationTimeScale = skeleton->timeScale();
    loop = skeleton->loop();
    skinName = skeleton->initialSkinName();
    // The flag tells a captured skin name, even an empty one, from an entry that was never saved.
    skinCaptured = true;
    tarn::TrackEntryHandle current = skeleton->AnimationState()->GetCurrent(0);
    // With nothing playing on track 0 the time is stored as 0.
    animationTrackTime = current ? current->TrackTime() : 0;
}

void RestoreSituation::RestoreSkeletonAnimInfor::Restore() {
    tarn::SkeletonAnimation* skeleton = skeletonAnimation.get();
    tarn::TrackEntryHandle entry;
    if (skeleton) {
        skeleton->SetLoop(loop);
        skeleton->SetTimeScale(animationTimeScale);
        // The skin goes in before Initialize so that the rebuild uses it. Without a capture the
        // skeleton keeps its own initial skin.
        if (skinCaptured) skeleton->SetInitialSkinName(skinName);
        skeleton->Initialize(true);
        // The animation is set only after the forced rebuild, which restarts the animation state
        // and would discard it.
        if (tarn::AnimationState* state = skeleton->AnimationState()) entry = state->SetAnimation(0, animationStateName, loop);
    }
    // The entry is empty when there is no skeleton, no animation state or no entry from
    // SetAnimation, so this one check covers all three.
    if (!entry) {
        tarn::Log::Warning("Restore Error - Anim name: " + animationStateName);
        return;
    }
    entry->SetTrackTime(animationTrackTime);
}

void RestoreSituation::RestoreSpriteColorInfor::SaveInfor() {
    if (tarn::SpriteRenderer* sprite = spriteRenderer.get()) color = sprite->color();
}

void RestoreSituation::RestoreSpriteColorInfor::Restore() {
    tarn::SpriteRenderer* sprite = spriteRenderer.get();
    if (!sprite) return;
    // A fade still running would paint over the colour put back.
    tarn::TweenEngine::Of(sprite->runtime()).Kill(*sprite);
    sprite->SetColor(color);
}

RestoreSituation::CameraTweeningInfor& RestoreSituation::CameraTweeningInforStatic() {
    static std::unique_ptr<CameraTweeningInfor> shared;
    if (!shared) shared = std::make_unique<CameraTweeningInfor>();
    return *shared;
}

// Tries transforms first, then skeletons, skipping references that are empty or whose object is
// gone. Sprites are not consulted, so a snapshot with sprites alone gets null.
const tarn::Time* RestoreSituation::FindClock() const {
    for (const auto& entry : restoreTransformInfors) {
        if (tarn::Transform* transform = entry.saveInfoTransform.get()) return &transform->runtime().time();
    }
    for (const auto& entry : restoreSkeletonAnimInfors) {
        if (tarn::SkeletonAnimation* skeleton = entry.skeletonAnimation.get()) return &skeleton->runtime().time();
    }
    return nullptr;
}

void RestoreSituation::SaveInfor(int _eventIndex, float _offset) {
    eventIndex = _eventIndex;
    saved = true;
    offset = _offset;

    const CameraTweeningInfor& camera = CameraTweeningInforStatic();
    if (const tarn::Time* clock = FindClock()) {
        auto now = static_cast<float>(clock->time);
        // Only a tween that ends in the future counts. With an end time of 12.5 and a clock at 12,
        // the snapshot stores a remaining duration of 0.5.
        if (camera.cameraTweeningEndTime > now) {
            // Starting from a fresh record clears the end time and positions left by an earlier
            // snapshot.
            cameraTweeningInforSeft = CameraTweeningInfor();
            cameraTweeningInforSeft.duration = camera.cameraTweeningEndTime - now;
        }
    }

    bool missingOrCamera = false;
    for (auto& entry : restoreTransformInfors) {
        entry.SaveInfor();
        tarn::Transform* transform = entry.saveInfoTransform.get();
        if (!transform || transform->gameObject().tag() == "MainCamera") missingOrCamera = true;
    }
    // When each listed transform is live and none is the main camera, one blank entry is appended.
    // The blank has no transform, so it sets missingOrCamera on the next save and the list does
    // not keep growing: two entries become three and stay three.
    if (!missingOrCamera) {
        restoreTransformInfors.emplace_back();
        restoreTransformInfors.back().SaveInfor();
    }

    for (auto& entry : restoreSkeletonAnimInfors) entry.SaveInfor();
    for (auto& entry : restoreSpriteColorInfors) entry.SaveInfor();

    // Cleared first, so that a save which finds no camera does not leave Restore using an older
    // capture.
    _cameraSaved = false;
    if (CameraFollowTarget* camera = FindCamera()) {
        _cameraSaved = true;
        cameraTweeningInforSeft.cameraCurrentPosition = camera->transform().position();
        // This is a pointer to the follow record, not a copy. The owner reference taken with it is
        // what later shows whether the pointer may still be used.
        _cameraFollow = camera->data();
        _cameraFollowOwner = tarn::Ref<const tarn::Object>(camera->dataOwner());
        const tarn::Transform* target = _cameraFollow ? _cameraFollow->target.get() : nullptr;
        // Without a follow target the camera's own position stands in as the target.
        cameraTweeningInforSeft.cameraTweeningTarget = target ? target->position() : cameraTweeningInforSeft.cameraCurrentPosition;
    }
}

void RestoreSituation::Restore() {
    GameLogger::Log("Level Component SetChooseTypeAndResumeTimeLine");
    for (auto& entry : restoreTransformInfors) entry.Restore();
    for (auto& entry : restoreSkeletonAnimInfors) entry.Restore();
    for (auto& entry : restoreSpriteColorInfors) entry.Restore();

    // The objects are already back by now, so a missing camera skips only the camera part.
    if (!_cameraSaved) return;
    CameraFollowTarget* camera = FindCamera();
    if (!camera) return;
    // Following stops before the camera is placed, and starts again below only if the follow
    // record still has its owner.
    camera->StopFollowing();
    camera->transform().SetPosition(cameraTweeningInforSeft.cameraCurrentPosition);
    if (auto* trace = tarn::EventTrace::Of(camera->runtime())) {
        trace->Record("camera.restore", {{"x", cameraTweeningInforSeft.cameraCurrentPosition.x},
                                         {"y", cameraTweeningInforSeft.cameraCurrentPosition.y}});
    }
    // The record lives in its sender; once that is gone there is nothing to follow again.
    if (_cameraFollow && _cameraFollowOwner) {
        camera->CameraTargetListener(Tarn_GameEvent::GameEventPayload::Of(*_cameraFollow, _cameraFollowOwner.get()));
    }
}

// Returns null when no transform or skeleton is live, when no object has the tag, or when the
// tagged object lacks the component.
CameraFollowTarget* RestoreSituation::FindCamera() const {
    const tarn::Runtime* runtime = nullptr;
    for (const auto& entry : restoreTransformInfors) {
        if (tarn::Transform* transform = entry.saveInfoTransform.get()) runtime = &transform->runtime();
        if (runtime) break;
    }
    for (const auto& entry : restoreSkeletonAnimInfors) {
        if (runtime) break;
        if (tarn::SkeletonAnimation* skeleton = entry.skeletonAnimation.get()) runtime = &skeleton->runtime();
    }
    tarn::GameObject* camera = runtime ? runtime->FindWithTag("MainCamera") : nullptr;
    return camera ? camera->GetComponent<CameraFollowTarget>() : nullptr;
}

}  // namespace Timeline

TARN_REFLECT(Timeline::RestoreSituation::RestoreTransformInfor, "Timeline.RestoreSituation.RestoreTransformInfor") {
    using Infor = Timeline::RestoreSituation::RestoreTransformInfor;
    type.Field("saveInfoTransform", &Infor::saveInfoTransform)
        .Field("localPosition", &Infor::localPosition)
        .Field("localRotation", &Infor::localRotation)
        .Field("localScale", &Infor::localScale)
        .Field("isActive", &Infor::isActive);
}

// skinName and skinCaptured are not registered, so reflection does not see them; SaveInfor fills
// them at run time.
TARN_REFLECT(Timeline::RestoreSituation::RestoreSkeletonAnimInfor, "Timeline.RestoreSituation.RestoreSkeletonAnimInfor") {
    using Infor = Timeline::RestoreSituation::RestoreSkeletonAnimInfor;
    type.Field("skeletonAnimation", &Infor::skeletonAnimation)
        .Field("animationStateName", &Infor::animationStateName)
        .Field("animationTimeScale", &Infor::animationTimeScale)
        .Field("animationTrackTime", &Infor::animationTrackTime)
        .Field("loop", &Infor::loop);
}

TARN_REFLECT(Timeline::RestoreSituation::RestoreSpriteColorInfor, "Timeline.RestoreSituation.RestoreSpriteColorInfor") {
    using Infor = Timeline::RestoreSituation::RestoreSpriteColorInfor;
    type.Field("spriteRenderer", &Infor::spriteRenderer).Field("color", &Infor::color);
}

TARN_REFLECT(Timeline::RestoreSituation::CameraTweeningInfor, "Timeline.RestoreSituation.CameraTweeningInfor") {
    using Infor = Timeline::RestoreSituation::CameraTweeningInfor;
    type.Field("duration", &Infor::duration)
        .Field("cameraTweeningEndTime", &Infor::cameraTweeningEndTime)
        .Field("cameraCurrentPosition", &Infor::cameraCurrentPosition)
        .Field("cameraTweeningTarget", &Infor::cameraTweeningTarget);
}

// The camera's saved flag, follow record and owner stay unregistered, as they describe only the
// running scene.
TARN_REFLECT(Timeline::RestoreSituation, "Timeline.RestoreSituation") {
    using Timeline::RestoreSituation;
    type.Field("eventTime", &RestoreSituation::eventTime)
        .Field("offset", &RestoreSituation::offset)
        .Field("saved", &RestoreSituation::saved)
        .Field("eventIndex", &RestoreSituation::eventIndex)
        .Field("cameraTweeningInforSeft", &RestoreSituation::cameraTweeningInforSeft)
        .Field("restoreTransformInfors", &RestoreSituation::restoreTransformInfors)
        .Field("restoreSkeletonAnimInfors", &RestoreSituation::restoreSkeletonAnimInfors)
        .Field("restoreSpriteColorInfors", &RestoreSituation::restoreSpriteColorInfors);
}
