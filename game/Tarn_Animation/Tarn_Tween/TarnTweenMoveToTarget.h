#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tarn_Animation {

// Moves a transform's world position to where `target` is when the play starts, on scaled time.
// At completion it lands on where `target` is then, on z = 0 with killZ.
class TarnTweenMoveToTarget : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    tarn::Ref<tarn::Transform> move;
    tarn::Ref<tarn::Transform> target;
    bool killZ = false;
};

}  // namespace Tarn_Animation
