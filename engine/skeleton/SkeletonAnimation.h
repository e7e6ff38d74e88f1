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
#include "engine/ui/WorldRenderer.h"

namespace tarn {

// A skeleton placed in the world: its root at the object's origin, one skeleton unit being the
// data asset's scale in world units, then moved, turned and scaled by the transform. It is drawn
// with the world sprites through the main camera (by sortingOrder, then hierarchy order).
//
// It builds its skeleton and animation state when created (Awake) and on Initialize(true); until
// then, and without readable skeleton data, both are none. Built, it wears the initial skin and
// plays the initial animation on track 0 (looping with the loop flag). While enabled it advances
// in the Animation phase of the frame by the frame's delta (unscaled with the real-time flag)
// times its time scale.
class SkeletonAnimation : public WorldRenderer, private SkeletonAnimator::Client {
    TARN_REFLECTABLE;

public:
    // With overwrite false, only when not built yet.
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
    int sortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The name of the animation track 0 plays, or "" when it plays none.
    std::string CurrentAnimationName() const;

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
    int _sortingOrder = 0;
    SkeletonPlayer _player;
};

}  // namespace tarn
