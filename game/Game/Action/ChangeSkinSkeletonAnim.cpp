#include "Game/Action/ChangeSkinSkeletonAnim.h"

namespace Timeline {

void ChangeSkinSkeletonAnim::Action() {
    tarn::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton) return;
    skeleton->SetInitialSkinName(skinName);
    skeleton->Initialize(true);
}

}  // namespace Timeline

TARN_REFLECT(Timeline::ChangeSkinSkeletonAnim, "Timeline.ChangeSkinSkeletonAnim") {
    using Timeline::ChangeSkinSkeletonAnim;
    type.Field("skeletonAnimation", &ChangeSkinSkeletonAnim::skeletonAnimation)
        .Field("skinName", &ChangeSkinSkeletonAnim::skinName);
}
