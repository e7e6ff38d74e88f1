/*
 * Turns targetRotation to the angles in rotationValue, at once or through a Launch handed to Run.
 * A missing transform ends the play before anything is launched.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenRotation.h"

#include "engine/tween/TweenEngine.h"

namespace Tarn_Animation {

void TarnTweenRotation::Play(std::function<void()> callback) {
    tarn::Transform* turned = targetRotation.get();
    if (!turned) return;
    // The angles become a quaternion once, and both the instant path and the tween use it.
    const tarn::Quaternion end = tarn::Quaternion::Euler(rotationValue);
    if (PlaysAtOnce()) {
        turned->SetRotation(end);
        return;
    }
    Launch launch;
    launch.create = [turned, end, duration = animDuration](tarn::TweenEngine& engine) {
        return engine.Rotate(*turned, end, duration);
    };
    // Settle converts rotationValue again, so it sets the field's current angles, and it skips a
    // transform that is gone.
    launch.settle = [this] {
        if (targetRotation) targetRotation->SetRotation(tarn::Quaternion::Euler(rotationValue));
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenRotation, "TarnTweenRotation") {
    using Tarn_Animation::TarnTweenRotation;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("targetRotation", &TarnTweenRotation::targetRotation)
        .Field("rotationValue", &TarnTweenRotation::rotationValue);
}
