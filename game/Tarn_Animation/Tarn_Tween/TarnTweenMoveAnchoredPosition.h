#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Tarn_Animation {

// Moves a UI rectangle's anchored position on real time, unsnapped.
class TarnTweenMoveAnchoredPosition : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    tarn::Ref<tarn::RectTransform> rectMove;
    tarn::Vector2 targetPoint;
};

}  // namespace Tarn_Animation
