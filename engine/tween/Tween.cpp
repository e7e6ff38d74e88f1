/*
 * Forwards each call on a handle to the slot it names. Every method looks the tween up again
 * through TweenEngine::Find, so a handle whose tween has ended falls through without effect.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenEngine.h"

namespace tarn {

bool Tween::IsActive() const {
    auto found = TweenEngine::Find(*this);
    // A destroyed target leaves its tween in the slot until the engine next steps it, so the
    // target's life is checked too.
    return found && found.motion->life->alive;
}

bool Tween::IsPlaying() const {
    auto found = TweenEngine::Find(*this);
    return found && found.motion->life->alive && found.motion->phase == TweenEngine::Phase::Running;
}

Tween& Tween::SetDelay(float seconds) {
    auto found = TweenEngine::Find(*this);
    // Time already waited still counts: after 0.3 s, a new delay of 0.5 leaves 0.2 s.
    if (found && found.motion->phase == TweenEngine::Phase::Waiting) found.motion->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto found = TweenEngine::Find(*this)) found.motion->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto found = TweenEngine::Find(*this)) found.motion->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto found = TweenEngine::Find(*this)) found.binding->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto found = TweenEngine::Find(*this)) found.binding->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto found = TweenEngine::Find(*this)) found.engine->KillSlot(found.index, complete);
}

}  // namespace tarn
