#include "Tarn_Animation/TarnAnimation.h"

namespace Tarn_Animation {

void TarnAnimation::Start() {
    if (isPlayStart) Play(nullptr);
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnAnimation, "TarnAnimation") {
    using Tarn_Animation::TarnAnimation;
    type.Base<tarn::Component>()
        .Field("isPlayStart", &TarnAnimation::isPlayStart)
        .Field("animDuration", &TarnAnimation::animDuration)
        .Field("delayed", &TarnAnimation::delayed)
        .Field("onFinishAnimationEvent", &TarnAnimation::onFinishAnimationEvent)
        .Field("onKillAnimationEvent", &TarnAnimation::onKillAnimationEvent)
        .Operation("In_TarnAnimation_PlayNoCallback", &TarnAnimation::In_TarnAnimation_PlayNoCallback)
        .Operation("KillAnimation", &TarnAnimation::KillAnimation);
}
