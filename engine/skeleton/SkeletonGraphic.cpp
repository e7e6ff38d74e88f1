/*
 * Puts an animated skeleton on a canvas by feeding a SkeletonPlayer from this component's settings
 * and its data asset. Awake builds the skeleton, the runtime's SkeletonAnimator has it listed for
 * advancing between OnEnable and OnDisable, and Draw paints the latest pose.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace tarn {

void SkeletonGraphic::Initialize(bool overwrite) {
    if (valid() && !overwrite) return;
    SkeletonDataAsset* asset = _skeletonDataAsset.get();
    // Skin name, animation name and loop flag are read only here, so changing one on a built
    // skeleton shows after Initialize(true). A null asset leaves the player empty.
    _player.Build(asset ? asset->GetSkeletonData() : nullptr, _initialSkinName, _animationName, _loop,
                  gameObject().name());
}

void SkeletonGraphic::Draw(const GraphicDrawContext& context) {
    SkeletonDataAsset* asset = _skeletonDataAsset.get();
    float scale = (asset ? asset->scale() : 0.01f) * SkeletonDataAsset::kReferencePixelsPerUnit;
    _player.Draw(context, scale, DrawColor(context));
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    Initialize(false);
}

void SkeletonGraphic::OnEnable() { SkeletonAnimator::Of(runtime()).Enlist(*this); }

void SkeletonGraphic::OnDisable() { SkeletonAnimator::Of(runtime()).Delist(*this); }

void SkeletonGraphic::AdvanceSkeleton(const Time& time) {
    // Both settings are read on every step, so a change takes effect at the next one; a time scale
    // of 0 freezes the pose.
    _player.Advance((_unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * _timeScale);
}

}  // namespace tarn

TARN_REFLECT(tarn::SkeletonGraphic, "SkeletonGraphic") {
    using tarn::SkeletonGraphic;
    type.Base<tarn::Graphic>()
        .Field("_skeletonDataAsset", &SkeletonGraphic::_skeletonDataAsset)
        .Field("_initialSkinName", &SkeletonGraphic::_initialSkinName)
        .Field("_animationName", &SkeletonGraphic::_animationName)
        .Field("_loop", &SkeletonGraphic::_loop)
        .Field("_timeScale", &SkeletonGraphic::_timeScale)
        .Field("_unscaledTime", &SkeletonGraphic::_unscaledTime)
        .Operation("Initialize", &SkeletonGraphic::Initialize);
}
