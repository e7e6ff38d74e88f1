#pragma once

#include <functional>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Animation {

// Animates one property of one target towards an authored end value. Content starts it through
// In_TarnAnimation_PlayNoCallback or by setting isPlayStart; the end is reported through
// onFinishAnimationEvent (a normal end) or onKillAnimationEvent (stopped, or replaced by a new play).
class TarnAnimation : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    float AnimDuration() const { return animDuration; }

    virtual void KillAnimation() {}
    // `callback` runs at a normal end only, before onFinishAnimationEvent; it may be empty.
    virtual void Play(std::function<void()> callback) = 0;

    void In_TarnAnimation_PlayNoCallback() { Play(nullptr); }

    void Start() override;

protected:
    bool isPlayStart = false;
    float animDuration = 0;
    float delayed = 0;
    tarn::CallbackList<> onFinishAnimationEvent;
    tarn::CallbackList<> onKillAnimationEvent;
};

}  // namespace Tarn_Animation
