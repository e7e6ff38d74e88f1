/*
 * Starts an animation on a track and times callbacks with the component's own clock, not the
 * track's position. OnPlay prepares the track, the clock and the records, and Update passes them
 * to SkeletonAnimationEventTiming::Step, which does nothing while _isUpdate is false. The paused
 * flag is read in OnPlay alone; afterwards OnResumeAnimation sets both track and clock going.
 */
#include "Utility/Skeleton_Extension/SkeletonPlayAnimation.h"

#include "Utility/Logger/GameLogger.h"
#include "Utility/Skeleton_Extension/SkeletonAnimationEventTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SkeletonPlayAnimation::OnPlay() {
    // The steps before a failure keep their effect.
    auto play = [this]() -> bool {
        tarn::SkeletonAnimation* skeleton = _skeletonAnimation.get();
        if (!skeleton || !skeleton->AnimationState()) return false;
        _trackEntry = skeleton->AnimationState()->SetAnimation(_trackIndex, _nameAnimation, _loopAnimation);
        if (!_trackEntry) return false;
        _trackEntry->SetTimeScale(_isPausedAnimation ? 0.0f : 1.0f);
        const tarn::Animation* animation = skeleton->Skeleton()->Data().FindAnimation(_nameAnimation);
        if (!animation) return false;
        // Reached only when the animation was found, so a failed play leaves the clock, the length
        // and _isUpdate as they were.
        _elapsedTime = 0;
        _animDuration = animation->Duration();
        if (_isPausedAnimation) {
            // The setup pose changes the bones' local values; the world transforms must then be
            // recomputed from them for the pose to show.
            skeleton->Skeleton()->SetToSetupPose();
            skeleton->Skeleton()->UpdateWorldTransform();
            _isUpdate = false;
        } else {
            _isUpdate = true;
        }
        return true;
    };
    if (!play()) {
        GameLogger::LogError("Skeleton Animation PlayLevel ", {std::string_view(_nameAnimation), "__",
                                                               std::string_view(gameObject().name())});
    }
    // Turns each fraction into seconds: a length of 2 s and percent 0.25 give 0.5 s. It has to
    // follow play(), which sets the length.
    SkeletonAnimationEventTiming::Rearm(_arrSkeletonAnimationEvents, _animDuration);
}

// The clock is not rewound: it goes on from where it stood, which is 0 after a paused play. If
// timing had already run out, the next Step runs no triggered record again and switches _isUpdate
// off.
void SkeletonPlayAnimation::OnResumeAnimation() {
    if (_trackEntry) _trackEntry->SetTimeScale(1);
    _isUpdate = true;
}

void SkeletonPlayAnimation::Update() {
    // A callback runs on the first frame whose clock reaches its time. One with percent 1 still
    // runs, because Step goes through the records before it ends the timing.
    SkeletonAnimationEventTiming::Step(_arrSkeletonAnimationEvents, _isUpdate, _elapsedTime, _animDuration,
                                       time().deltaTime);
}

// animDuration and isEventTrigger are registered too, but each OnPlay overwrites them.
TARN_REFLECT(SkeletonPlayAnimation::SkeletonAnimationEvent, "SkeletonPlayAnimation.SkeletonAnimationEvent") {
    using Event = SkeletonPlayAnimation::SkeletonAnimationEvent;
    type.Field("percent", &Event::percent)
        .Field("response", &Event::response)
        .Field("animDuration", &Event::animDuration)
        .Field("isEventTrigger", &Event::isEventTrigger);
}

TARN_REFLECT(SkeletonPlayAnimation, "SkeletonPlayAnimation") {
    type.Field("_isPausedAnimation", &SkeletonPlayAnimation::_isPausedAnimation)
        .Field("_loopAnimation", &SkeletonPlayAnimation::_loopAnimation)
        .Field("_nameAnimation", &SkeletonPlayAnimation::_nameAnimation)
        .Field("_trackIndex", &SkeletonPlayAnimation::_trackIndex)
        .Field("_arrSkeletonAnimationEvents", &SkeletonPlayAnimation::_arrSkeletonAnimationEvents)
        .Field("_skeletonAnimation", &SkeletonPlayAnimation::_skeletonAnimation)
        .Operation("OnPlay", &SkeletonPlayAnimation::OnPlay)
        .Operation("OnResumeAnimation", &SkeletonPlayAnimation::OnResumeAnimation);
}
