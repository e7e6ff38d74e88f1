/*
 * Brings rectMove to targetPoint, at once or through a Launch handed to Run. Without a rectangle
 * the play ends before anything is launched.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenMoveAnchoredPosition.h"

#include "engine/ui/UiTweens.h"

namespace Tarn_Animation {

void TarnTweenMoveAnchoredPosition::Play(std::function<void()> callback) {
    tarn::RectTransform* rect = rectMove.get();
    if (!rect) return;
    if (PlaysAtOnce()) {
        rect->SetAnchoredPosition(targetPoint);
        return;
    }
    Launch launch;
    // The end point and duration are copied here, so a later change to the fields does not alter
    // these captured values.
    launch.create = [rect, end = targetPoint, duration = animDuration](tarn::TweenEngine& engine) {
        return tarn::MoveAnchored(engine, *rect, end, duration);
    };
    launch.unscaled = true;
    // Settle reads targetPoint and rectMove afresh, and the test covers a rectangle that has gone
    // since the launch.
    launch.settle = [this] {
        if (rectMove) rectMove->SetAnchoredPosition(targetPoint);
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenMoveAnchoredPosition, "TarnTweenMoveAnchoredPosition") {
    using Tarn_Animation::TarnTweenMoveAnchoredPosition;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("rectMove", &TarnTweenMoveAnchoredPosition::rectMove)
        .Field("targetPoint", &TarnTweenMoveAnchoredPosition::targetPoint);
}
