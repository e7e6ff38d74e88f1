/*
 * Plays an animation on a SkeletonGraphic and runs callbacks against the component's own clock.
 * OnPlay starts the track, rewinds the clock and re-arms the records; Update then advances them
 * through the shared Step. There is no paused play here, so a successful OnPlay starts the timing
 * at once.
 */
#include "Utility/Skeleton_Extension/UISkeletonPlayAnimation.h"

#include "Utility/Logger/GameLogger.h"
#include "Utility/Skeleton_Extension/SkeletonAnimationEventTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void UISkeletonPlayAnimation::OnPlay() {
    // Rewound ahead of the checks, so a failed play resets the clock too, whereas
    // SkeletonPlayAnimation leaves its clock alone in that case.
    _elapsedTime = 0;
    auto play = [this]() -> bool {
        tarn::SkeletonGraphic* skeleton = _skeletonAnimation.get();
        if (!skeleton || !skeleton->AnimationState()) return false;
        // The returned entry is only tested, not kept, as nothing here changes the track's speed
        // later.
        if (!skeleton->AnimationState()->SetAnimation(_trackIndex, _nameAnimation, _loopAnimation)) return false;
        const tarn::Animation* animation = skeleton->Skeleton()->Data().FindAnimation(_nameAnimation);
        if (!animation) return false;
        // Set after the last check, so a failure leaves the timing switch and the length
        // unchanged.
        _isUpdate = true;
        _animDuration = animation->Duration();
        return true;
    };
    if (!play()) GameLogger::LogError("Skeleton Animation PlayLevel ", {std::string_view(gameObject().name())});
    // Needs the length that play() sets: 4 s and percent 0.5 give a callback at 2 s.
    SkeletonAnimationEventTiming::Rearm(_arrSkeletonAnimationEvents, _animDuration);
}

// Leaves the clock and _isUpdate alone, so callbacks still due run at their times after the tracks
// are gone.
void UISkeletonPlayAnimation::ClearTracks() {
    tarn::SkeletonGraphic* skeleton = _skeletonAnimation.get();
    if (!skeleton || !skeleton->AnimationState()) return;
    skeleton->AnimationState()->ClearTracks();
    skeleton->AnimationState()->SetEmptyAnimations(0);
}

void UISkeletonPlayAnimation::Update() {
    // The clock and the switch go by reference, so a response may call OnPlay: the clock is then 0
    // when Step makes its closing check, and for a length above zero the new timing stays on.
    SkeletonAnimationEventTiming::Step(_arrSkeletonAnimationEvents, _isUpdate, _elapsedTime, _animDuration,
                                       time().deltaTime);
}

TARN_REFLECT(UISkeletonPlayAnimation::SkeletonAnimationEvent, "UISkeletonPlayAnimation.SkeletonAnimationEvent") {
    using Event = UISkeletonPlayAnimation::SkeletonAnimationEvent;
    type.Field("description", &Event::description)
        .Field("percent", &Event::percent)
        .Field("response", &Event::response)
        .Field("animDuration", &Event::animDuration)
        .Field("isEventTrigger", &Event::isEventTrigger);
}

TARN_REFLECT(UISkeletonPlayAnimation, "UISkeletonPlayAnimation") {
    type.Field("_nameAnimation", &UISkeletonPlayAnimation::_nameAnimation)
        .Field("_trackIndex", &UISkeletonPlayAnimation::_trackIndex)
        .Field("_loopAnimation", &UISkeletonPlayAnimation::_loopAnimation)
        .Field("_arrSkeletonAnimationEvents", &UISkeletonPlayAnimation::_arrSkeletonAnimationEvents)
        .Field("_skeletonAnimation", &UISkeletonPlayAnimation::_skeletonAnimation)
        .Operation("OnPlay", &UISkeletonPlayAnimation::OnPlay)
        .Operation("ClearTracks", &UISkeletonPlayAnimation::ClearTracks);
}
