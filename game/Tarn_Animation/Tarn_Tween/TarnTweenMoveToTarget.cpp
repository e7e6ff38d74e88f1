/*
 * Carries one transform to the position of another, at once or through a Launch handed to Run.
 * Both transforms must be set or nothing happens.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenMoveToTarget.h"

#include "engine/tween/TweenEngine.h"

namespace Tarn_Animation {

void TarnTweenMoveToTarget::Play(std::function<void()> callback) {
    tarn::Transform* moved = move.get();
    tarn::Transform* destination = target.get();
    if (!moved || !destination) return;
    if (PlaysAtOnce()) {
        moved->SetPosition(destination->position());
        return;
    }
    Launch launch;
    // The destination is read once, here, so the tween does not follow a target that moves during
    // the play.
    launch.create = [moved, end = destination->position(), duration = animDuration](tarn::TweenEngine& engine) {
        return engine.Move(*moved, end, duration);
    };
    launch.settle = [this] {
        if (!move || !target) return;
        // Reading the position again makes up for a target that moved: launched towards x = 5 with
        // the target now at x = 7, the object lands on 7.
        tarn::Vector3 end = target->position();
        if (killZ) end.z = 0;
        move->SetPosition(end);
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenMoveToTarget, "TarnTweenMoveToTarget") {
    using Tarn_Animation::TarnTweenMoveToTarget;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("move", &TarnTweenMoveToTarget::move)
        .Field("target", &TarnTweenMoveToTarget::target)
        .Field("killZ", &TarnTweenMoveToTarget::killZ);
}
