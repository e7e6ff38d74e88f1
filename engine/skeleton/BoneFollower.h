#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace tarn {

// Keeps its object on a bone of a world skeleton: after the frame's updates and the animation
// step, its world position becomes the bone's world position. Nothing moves while the skeleton
// or the bone is missing.
class BoneFollower : public Component {
    TARN_REFLECTABLE;

public:
    SkeletonAnimation* skeletonAnimation() const { return _skeletonAnimation.get(); }
    void SetSkeletonAnimation(SkeletonAnimation* skeleton) { _skeletonAnimation = skeleton; }
    const std::string& boneName() const { return _boneName; }
    void SetBoneName(std::string name) { _boneName = std::move(name); }
    // The bone followed, or null.
    Bone* bone() const;

    void LateUpdate() override;

private:
    Ref<SkeletonAnimation> _skeletonAnimation;
    std::string _boneName;
};

}  // namespace tarn
