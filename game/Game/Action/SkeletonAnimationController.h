#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

// Plays the animations of the skeleton on its own object (world or UI) by index. Every play or
// queue writes to the engine log which animation state it went through.
class SkeletonAnimationController : public tarn::Component {
    TARN_REFLECTABLE;

public:
    // The cached component, looked up on the same object when the cache is empty.
    virtual tarn::SkeletonAnimation* SkeletonAnimation();
    virtual tarn::SkeletonGraphic* SkeletonGraphic();
    virtual void EnableOnInspector() { GetAnimNames(); }

    void GetAnimNames();
    // Plays the animation at the index on track 0 and returns its length in seconds (0 when
    // nothing could be played).
    float PlayAnim(int animationIndex);
    float PlayAnim(int animationIndex, bool loop);
    // Queues animationNames[animationIndex] (as GetAnimNames filled it) on track 0.
    void AddAnim(int animationIndex, float delay, bool loop);

    const std::vector<std::string>& AnimationNames() const { return animationNames; }

private:
    std::shared_ptr<const tarn::SkeletonData> FindSkeletonData();
    tarn::AnimationState* FindAnimationState();

    tarn::Ref<tarn::SkeletonAnimation> skeletonAnimation;
    tarn::Ref<tarn::SkeletonGraphic> skeletonGraphic;

public:
    std::vector<std::string> animationNames;
};
