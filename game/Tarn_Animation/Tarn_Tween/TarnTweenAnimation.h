#pragma once

#include <functional>

#include "Tarn_Animation/TarnAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace tarn {
class TweenEngine;
}

namespace Tarn_Animation {

// A TarnAnimation driven by one tween of the runtime's tween engine.
class TarnTweenAnimation : public TarnAnimation {
    TARN_REFLECTABLE;

public:
    // Stops the running tween where it is, without completing it, and runs onKillAnimationEvent.
    // A tween that the engine has already ended by itself (kill-all) still counts as running.
    void KillAnimation() override;

    bool IsRunning() const { return static_cast<bool>(animTween); }

protected:
    // The end value is set at once, with no events: nothing to wait for, or nobody to watch it.
    bool PlaysAtOnce() const;

    struct Launch {
        std::function<tarn::Tween(tarn::TweenEngine&)> create;
        bool unscaled = false;
        bool eased = true;
        // Sets the property exactly to its end value at completion.
        std::function<void()> settle;
        // Runs after the caller's callback, before onFinishAnimationEvent.
        std::function<void()> afterCallback;
    };
    // Kills the running tween, then creates, configures and keeps the new one.
    void Run(Launch launch, std::function<void()> callback);

    tarn::Ease ease = tarn::Ease::Linear;
    tarn::Tween animTween;
};

}  // namespace Tarn_Animation
