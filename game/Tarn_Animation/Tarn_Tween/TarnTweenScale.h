#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tarn_Animation {

// Scales a transform's local scale on real time.
class TarnTweenScale : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    tarn::Ref<tarn::Transform> targetScale;
    tarn::Vector3 valueScale;
};

}  // namespace Tarn_Animation
