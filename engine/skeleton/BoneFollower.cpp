/*
 * Places the object at the followed bone's stored world position on each LateUpdate, leaving its
 * rotation and scale alone.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/Transform.h"

namespace tarn {

Bone* BoneFollower::bone() const {
    SkeletonAnimation* skeleton = _skeletonAnimation.get();
    if (!skeleton || !skeleton->Skeleton()) return nullptr;
    return skeleton->Skeleton()->FindBone(_boneName);
}

void BoneFollower::LateUpdate() {
    Bone* followed = bone();
    if (!followed) return;
    SkeletonAnimation& skeleton = *_skeletonAnimation;
    // Bone coordinates are in skeleton units: at scale 0.01 a bone at x 250 lies at 2.5 in the
    // skeleton object's local space, which TransformPoint then takes to the world.
    float scale = skeleton.skeletonDataAsset() ? skeleton.skeletonDataAsset()->scale() : 0.01f;
    Vector3 local{followed->WorldX() * scale, followed->WorldY() * scale, 0};
    transform().SetPosition(skeleton.transform().TransformPoint(local));
}

}  // namespace tarn

TARN_REFLECT(tarn::BoneFollower, "BoneFollower") {
    using tarn::BoneFollower;
    type.Base<tarn::Component>()
        .Field("_skeletonAnimation", &BoneFollower::_skeletonAnimation)
        .Field("_boneName", &BoneFollower::_boneName);
}
