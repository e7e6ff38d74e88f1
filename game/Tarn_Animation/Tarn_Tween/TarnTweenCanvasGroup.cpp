/*
 * Fades a canvas group to alphaValue, in one step when PlaysAtOnce says so and otherwise through a
 * Launch handed to Run. Both paths apply the same input rule to the end opacity, and
 * prevCanvasInteractable switches that rule off in both.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenCanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTweens.h"

namespace Tarn_Animation {

tarn::CanvasGroup* TarnTweenCanvasGroup::GetCanvas() {
    if (!target) target = gameObject().AddComponent<tarn::CanvasGroup>();
    return target.get();
}

void TarnTweenCanvasGroup::ApplyInputBlocking(tarn::CanvasGroup& group, float alpha) {
    // One threshold drives both flags: an alpha of 1 turns them on, 0.99 turns them off.
    const bool shown = alpha >= 1;
    group.SetBlocksRaycasts(shown);
    group.SetInteractable(shown);
}

void TarnTweenCanvasGroup::Play(std::function<void()> callback) {
    tarn::CanvasGroup* group = GetCanvas();
    if (!group) return;
    if (PlaysAtOnce()) {
        group->SetAlpha(alphaValue);
        if (!prevCanvasInteractable) ApplyInputBlocking(*group, alphaValue);
        return;
    }
    Launch launch;
    launch.create = [group, end = alphaValue, duration = animDuration](tarn::TweenEngine& engine) {
        return tarn::Fade(engine, *group, end, duration);
    };
    launch.unscaled = true;
    launch.eased = false;
    // The group is looked up through target again, since it may be gone by the time this runs; the
    // pointer taken in Play is not reused.
    launch.afterCallback = [this] {
        if (prevCanvasInteractable) return;
        if (tarn::CanvasGroup* faded = target.get()) ApplyInputBlocking(*faded, alphaValue);
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenCanvasGroup, "TarnTweenCanvasGroup") {
    using Tarn_Animation::TarnTweenCanvasGroup;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("prevCanvasInteractable", &TarnTweenCanvasGroup::prevCanvasInteractable)
        .Field("alphaValue", &TarnTweenCanvasGroup::alphaValue)
        .Field("target", &TarnTweenCanvasGroup::target);
}
