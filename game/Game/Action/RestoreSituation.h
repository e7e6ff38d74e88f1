#pragma once

#include <string>
#include <vector>

#include "Game/Camera/CameraFollowTarget.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/SpriteRenderer.h"

namespace tarn {
struct Time;
}

namespace Timeline {

// A snapshot of a situation at one moment (local placement and visibility of chosen objects, the
// animation of chosen skeletons) that can be put back, so a situation paused at the answer
// buttons can be set back and resumed. It also keeps where in its sequence it was taken.
class RestoreSituation {
    TARN_REFLECTABLE;

public:
    class RestoreTransformInfor {
        TARN_REFLECTABLE;

    public:
        // Without a transform both do nothing.
        void SaveInfor();
        void Restore();

        tarn::Ref<tarn::Transform> saveInfoTransform;
        tarn::Vector3 localPosition;
        tarn::Vector3 localRotation;
        tarn::Vector3 localScale;
        bool isActive = false;
    };

    class RestoreSkeletonAnimInfor {
        TARN_REFLECTABLE;

    public:
        void SaveInfor();
        void Restore();

        tarn::Ref<tarn::SkeletonAnimation> skeletonAnimation;
        std::string animationStateName;
        float animationTimeScale = 0;
        float animationTrackTime = 0;
        bool loop = false;
        // The skin worn at the capture: an outcome that dressed the kid differently is undone too.
        std::string skinName;
        bool skinCaptured = false;
    };

    // A sprite's colour: a prop that an outcome faded or tinted comes back as it was.
    class RestoreSpriteColorInfor {
        TARN_REFLECTABLE;

    public:
        // Without a sprite both do nothing.
        void SaveInfor();
        void Restore();

        tarn::Ref<tarn::SpriteRenderer> spriteRenderer;
        tarn::Color color = tarn::Color::White();
    };

    class CameraTweeningInfor {
        TARN_REFLECTABLE;

    public:
        float duration = 0;
        float cameraTweeningEndTime = 0;
        tarn::Vector3 cameraCurrentPosition;
        tarn::Vector3 cameraTweeningTarget;
    };

    // The record of the camera tween in progress, shared by every snapshot; created empty on
    // first use.
    static CameraTweeningInfor& CameraTweeningInforStatic();

    // Takes the snapshot. The game time for the camera record is read from the runtime of the
    // first object the lists refer to; with none there is no camera step.
    void SaveInfor(int _eventIndex, float _offset);
    // Puts the snapshot back; meant for after a SaveInfor.
    void Restore();

    float eventTime = 0;
    float offset = 0;
    bool saved = false;
    int eventIndex = 0;
    CameraTweeningInfor cameraTweeningInforSeft;
    std::vector<RestoreTransformInfor> restoreTransformInfors;
    std::vector<RestoreSkeletonAnimInfor> restoreSkeletonAnimInfors;
    std::vector<RestoreSpriteColorInfor> restoreSpriteColorInfors;

private:
    const tarn::Time* FindClock() const;
    CameraFollowTarget* FindCamera() const;

    // The camera part: where the gameplay camera stood and what it followed, so that a second
    // chance shows the situation from where the player saw it.
    bool _cameraSaved = false;
    tarn::Ref<const tarn::Object> _cameraFollowOwner;
    const CameraFollowTarget::CameraFollowTargetData* _cameraFollow = nullptr;
};

}  // namespace Timeline
