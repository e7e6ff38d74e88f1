/*
 * Brings the local scale of targetScale to valueScale, at once or through a Launch handed to Run.
 * Nothing is launched without a transform.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenScale.h"

#include "engine/tween/TweenEngine.h"

namespace Tarn_Animation {

void TarnTweenScale::Play(std::function<void()> callback) {
    tarn::Transform* scaled = targetScale.get();
    if (!scaled) return;
    if (PlaysAtOnce()) {
        scaled->SetLocalScale(valueScale);
        return;
    }
    Launch launch;
    // The end scale is absolute, not a factor: an object at 2 with a valueScale of 1 shrinks to 1.
    launch.create = [scaled, end = valueScale, duration = animDuration](tarn::TweenEngine& engine) {
        return engine.Scale(*scaled, end, duration);
    };
    launch.unscaled = true;
    // The reference is tested again because the transform may be gone by now.
    launch.settle = [this] {
        if (targetScale) targetScale->SetLocalScale(valueScale);
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenScale, "TarnTweenScale") {
    using Tarn_Animation::TarnTweenScale;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("targetScale", &TarnTweenScale::targetScale)
        .Field("valueScale", &TarnTweenScale::valueScale);
}
