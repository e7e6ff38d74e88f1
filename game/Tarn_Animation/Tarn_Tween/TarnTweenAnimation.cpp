/*
 * Runs one tween at a time for derived animations, with animTween as the handle to it. Run ends
 * the former tween, has the launch create the new one and keeps it; completion or KillAnimation
 * clears the handle.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenEngine.h"

namespace Tarn_Animation {

void TarnTweenAnimation::KillAnimation() {
    if (!animTween) return;
    animTween.Kill(false);
    // Cleared before the event, so a play started from onKillAnimationEvent finds no old tween to
    // kill and keeps its own handle.
    animTween = {};
    onKillAnimationEvent.Invoke();
}

bool TarnTweenAnimation::PlaysAtOnce() const {
    // A delay alone is enough to need a tween: duration 0 with delay 0.5 gives 0.5, which is above
    // 0.
    return animDuration + delayed <= 0 || !gameObject().activeInHierarchy();
}

void TarnTweenAnimation::Run(Launch launch, std::function<void()> callback) {
    KillAnimation();
    tarn::Tween tween = launch.create(tarn::TweenEngine::Of(runtime()));
    tween.SetUnscaled(launch.unscaled).SetDelay(delayed);
    if (launch.eased) tween.SetEase(ease);
    // The tween's target is not this component, which may be gone when the tween ends.
    tarn::Ref<TarnTweenAnimation> self(this);
    tween.OnComplete([self, tween, launch = std::move(launch), callback = std::move(callback)] {
        if (!self) return;
        if (launch.settle) launch.settle();
        if (callback) callback();
        // The callback may have destroyed this component, so it is tested again before its event
        // is used.
        if (!self) return;
        if (launch.afterCallback) launch.afterCallback();
        self->onFinishAnimationEvent.Invoke();
        // A play started from the callbacks above keeps its own tween.
        if (self && self->animTween == tween) self->animTween = {};
    });
    animTween = tween;
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenAnimation, "TarnTweenAnimation") {
    type.Base<Tarn_Animation::TarnAnimation>()
        .Field("ease", &Tarn_Animation::TarnTweenAnimation::ease)
        .Describe("how the tween speeds up and slows down");
}
