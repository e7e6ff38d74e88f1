/*
 * Puts a played skeleton on a world object by handing its settings to a SkeletonPlayer. Initialize
 * builds the player from the data asset, enabling enlists the component with the runtime's
 * SkeletonAnimator, and that animator calls AdvanceSkeleton each frame until disabling delists it.
 * Draw then renders whatever pose the player has reached.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

void SkeletonAnimation::Initialize(bool overwrite) {
    // A build that found no data leaves no state, so even Initialize(false) tries again after it.
    if (valid() && !overwrite) return;
    SkeletonDataAsset* asset = _skeletonDataAsset.get();
    _player.Build(asset ? asset->GetSkeletonData() : nullptr, _initialSkinName, _animationName, _loop,
                  gameObject().name());
}

std::string SkeletonAnimation::CurrentAnimationName() const {
    // Null until a build has succeeded.
    if (!AnimationState()) return {};
    TrackEntryHandle current = AnimationState()->GetCurrent(0);
    return current ? current->GetAnimation().Name() : std::string();
}

void SkeletonAnimation::Draw(const GraphicDrawContext& context) {
    SkeletonDataAsset* asset = _skeletonDataAsset.get();
    // Without an asset the scale falls back to 0.01, the same value a new SkeletonDataAsset starts
    // with.
    _player.Draw(context, asset ? asset->scale() : 0.01f, Color::White());
}

void SkeletonAnimation::Awake() {
    UiSystem::Of(runtime());
    // Passing false keeps a skeleton that a caller built before this point.
    Initialize(false);
}

void SkeletonAnimation::OnEnable() { SkeletonAnimator::Of(runtime()).Enlist(*this); }

void SkeletonAnimation::OnDisable() { SkeletonAnimator::Of(runtime()).Delist(*this); }

void SkeletonAnimation::AdvanceSkeleton(const Time& time) {
    // The time scale multiplies either clock: a delta of 0.02 s at scale 0.5 advances the player
    // by 0.01 s.
    _player.Advance((_unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * _timeScale);
}

}  // namespace tarn

TARN_REFLECT(tarn::SkeletonAnimation, "SkeletonAnimation") {
    using tarn::SkeletonAnimation;
    type.Base<tarn::Component>()
        .Field("_skeletonDataAsset", &SkeletonAnimation::_skeletonDataAsset)
        .Field("_initialSkinName", &SkeletonAnimation::_initialSkinName)
        .Field("_animationName", &SkeletonAnimation::_animationName)
        .Field("_loop", &SkeletonAnimation::_loop)
        .Field("_timeScale", &SkeletonAnimation::_timeScale)
        .Field("_unscaledTime", &SkeletonAnimation::_unscaledTime)
        .Field("_sortingOrder", &SkeletonAnimation::_sortingOrder)
        .Operation("Initialize", &SkeletonAnimation::Initialize)
        .Operation("SetSortingOrder", &SkeletonAnimation::SetSortingOrder);
}
