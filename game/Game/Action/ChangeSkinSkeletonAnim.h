#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Timeline {

// A step that dresses a character in another skin: the skeleton is rebuilt with it, which also
// restarts its animation state.
class ChangeSkinSkeletonAnim {
    TARN_REFLECTABLE;

public:
    void Action();

    tarn::Ref<tarn::SkeletonAnimation> skeletonAnimation;
    std::string skinName;
};

}  // namespace Timeline
