#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

namespace tarn {

// A skeleton drawn inside a canvas, in hierarchy order with the other graphics: its root at the
// rectangle's pivot, one skeleton unit being the data asset's scale times
// SkeletonDataAsset::kReferencePixelsPerUnit canvas units (1 with the default scale), tinted by
// the graphic's colour and the canvas groups above. Building, skins, the starting animation and
// advancing work as for SkeletonAnimation.
class SkeletonGraphic : public Graphic, private SkeletonAnimator::Client {
    TARN_REFLECTABLE;

public:
    void Initialize(bool overwrite);
    bool valid() const { return _player.state() != nullptr; }

    tarn::AnimationState* AnimationState() const { return _player.state(); }
    tarn::Skeleton* Skeleton() const { return _player.skeleton(); }

    SkeletonDataAsset* skeletonDataAsset() const { return _skeletonDataAsset.get(); }
    void SetSkeletonDataAsset(SkeletonDataAsset* asset) { _skeletonDataAsset = asset; }
    const std::string& initialSkinName() const { return _initialSkinName; }
    void SetInitialSkinName(std::string name) { _initialSkinName = std::move(name); }
    const std::string& animationName() const { return _animationName; }
    void SetAnimationName(std::string name) { _animationName = std::move(name); }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    bool unscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    void Draw(const GraphicDrawContext& context) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AdvanceSkeleton(const Time& time) override;

    Ref<SkeletonDataAsset> _skeletonDataAsset;
    std::string _initialSkinName;
    std::string _animationName;
    bool _loop = false;
    float _timeScale = 1;
    bool _unscaledTime = false;
    SkeletonPlayer _player;
};

}  // namespace tarn
