#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tarn_Animation {

// Turns a transform's world rotation the shortest way to the Euler angles rotationValue (degrees),
// on scaled time.
class TarnTweenRotation : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    tarn::Ref<tarn::Transform> targetRotation;
    tarn::Vector3 rotationValue;
};

}  // namespace Tarn_Animation
