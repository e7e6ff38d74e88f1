#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Tarn_Animation {

// Fades a canvas group on real time with the library's default ease. Unless prevCanvasInteractable
// is set, the group blocks input and is interactable exactly when the opacity it ends at is 1: the
// rule is applied at the end only, so a panel fading in stays click-through until it is fully shown.
class TarnTweenCanvasGroup : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    // `target`, or a group added to this object and kept in `target`.
    tarn::CanvasGroup* GetCanvas();
    static void ApplyInputBlocking(tarn::CanvasGroup& group, float alpha);

    bool prevCanvasInteractable = false;
    float alphaValue = 0;
    tarn::Ref<tarn::CanvasGroup> target;
};

}  // namespace Tarn_Animation
