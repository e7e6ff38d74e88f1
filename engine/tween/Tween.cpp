#include "engine/tween/Tween.h"

#include "engine/tween/TweenEngine.h"

namespace tarn {

bool Tween::IsActive() const {
    auto* slot = TweenEngine::Find(*this);
    return slot && slot->target;
}

bool Tween::IsPlaying() const {
    auto* slot = TweenEngine::Find(*this);
    return slot && slot->target && slot->phase == TweenEngine::Phase::Running;
}

Tween& Tween::SetDelay(float seconds) {
    auto* slot = TweenEngine::Find(*this);
    if (slot && slot->phase == TweenEngine::Phase::Waiting) slot->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* slot = TweenEngine::Find(*this)) slot->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* slot = TweenEngine::Find(*this)) slot->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* slot = TweenEngine::Find(*this)) slot->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* slot = TweenEngine::Find(*this)) slot->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* slot = TweenEngine::Find(*this)) _link->engine->KillSlot(*slot, complete);
}

}  // namespace tarn
