/*
 * Changes a skeleton's skin by name and records the change when the runtime has an event trace.
 * Without a skeleton it does nothing.
 */
#include "Game/Action/ChangeSkinSkeletonAnim.h"

#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Timeline {

void ChangeSkinSkeletonAnim::Action() {
    tarn::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton) return;
    // The name has to be set before the forced Initialize, which rebuilds the skeleton from it.
    skeleton->SetInitialSkinName(skinName);
    skeleton->Initialize(true);
    if (auto* trace = tarn::EventTrace::Of(skeleton->runtime())) {
        trace->Record("skeleton.skin", {{"object", skeleton->gameObject().name()}, {"skin", skinName}});
    }
}

}  // namespace Timeline

TARN_REFLECT(Timeline::ChangeSkinSkeletonAnim, "Timeline.ChangeSkinSkeletonAnim") {
    using Timeline::ChangeSkinSkeletonAnim;
    type.Field("skeletonAnimation", &ChangeSkinSkeletonAnim::skeletonAnimation)
        .Field("skinName", &ChangeSkinSkeletonAnim::skinName);
}
