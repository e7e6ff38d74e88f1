/*
 * Starts the animation by itself when isPlayStart is set, and registers the timing fields, end
 * events and operations that derived animations share.
 */
#include "Tarn_Animation/TarnAnimation.h"

namespace Tarn_Animation {

void TarnAnimation::Start() {
    // Play is pure virtual, so the derived class decides what runs; the callback may be empty.
    if (isPlayStart) Play(nullptr);
}

}  // namespace Tarn_Animation

// KillAnimation is virtual, so the registered member pointer reaches a derived class's override.
// Play takes a callback, so it is offered through In_TarnAnimation_PlayNoCallback instead.
TARN_REFLECT(Tarn_Animation::TarnAnimation, "TarnAnimation") {
    using Tarn_Animation::TarnAnimation;
    type.Base<tarn::Component>()
        .Field("isPlayStart", &TarnAnimation::isPlayStart)
        .Field("animDuration", &TarnAnimation::animDuration)
        .Describe("the animation's length in seconds")
        .Field("delayed", &TarnAnimation::delayed)
        .Describe("seconds to wait before it plays")
        .Field("onFinishAnimationEvent", &TarnAnimation::onFinishAnimationEvent)
        .Describe("calls made when the animation finishes")
        .Field("onKillAnimationEvent", &TarnAnimation::onKillAnimationEvent)
        .Describe("calls made when the animation is stopped early")
        .Operation("In_TarnAnimation_PlayNoCallback", &TarnAnimation::In_TarnAnimation_PlayNoCallback)
        .Operation("KillAnimation", &TarnAnimation::KillAnimation)
        .Describe("stops the animation where it is");
}
