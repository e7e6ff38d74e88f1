#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Timeline {

// A step that switches a character's animation on track 0, started `offset` + `trackTime`
// seconds into it, so a step run late lands where it would have been.
class ChangeStateSkeletonAnim {
    TARN_REFLECTABLE;

public:
    // Nothing on a skeleton that is not initialised (nor without one, or for an index outside its
    // animation list).
    void Action();
    // The skeleton's animation names in its data's order, filling animDurations alongside;
    // {"None"} without a skeleton (animDurations then {0}, animationNames untouched).
    std::vector<std::string> AnimationNames();

    float offset = 0;
    tarn::Ref<tarn::SkeletonAnimation> skeletonAnimation;
    int animationIndex = 0;
    std::vector<float> animDurations;
    std::vector<std::string> animationNames;
    float trackTime = 0;
    float timeScale = 1;
    bool loop = false;
    bool unscaledTime = false;
};

}  // namespace Timeline
