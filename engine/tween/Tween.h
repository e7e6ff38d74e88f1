#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace tarn {

class TweenEngine;

// Shared by an engine and its handles; cleared when the engine goes, so handles outlive it safely.
struct TweenEngineLink {
    TweenEngine* engine = nullptr;
};

// A handle to one tween of a TweenEngine; copies name the same tween. A handle never dangles:
// once its tween has completed, been killed or lost its target, or once the engine is gone, it
// reads inactive and every call on it does nothing. A default handle names no tween.
//
// Settings chain: engine.Move(t, end, 0.5f).SetDelay(0.2f).SetEase(Ease::InOutSine).OnComplete(f).
// They may be changed until the tween ends; a delay changed after the tween has started is ignored.
class Tween {
public:
    Tween() = default;

    // Names a tween, running or not (a default handle does not). Use IsActive for "still running".
    explicit operator bool() const { return _link != nullptr; }
    bool operator==(const Tween&) const = default;

    // Not yet completed, killed or orphaned: waiting for its delay or moving its value.
    bool IsActive() const;
    // Active and past its delay, so its value is moving.
    bool IsPlaying() const;

    // Seconds before the tween starts; its start value is read when it starts. Default 0.
    Tween& SetDelay(float seconds);
    // Default TweenEngine::kDefaultEase.
    Tween& SetEase(Ease ease);
    // With true the tween runs on unscaled (real) time and keeps going at time scale 0.
    Tween& SetUnscaled(bool unscaled = true);
    // Replaces the completion callback (see TweenEngine.h for when it runs).
    Tween& OnComplete(std::function<void()> callback);
    // Replaces the kill callback (see TweenEngine.h for when it runs).
    Tween& OnKill(std::function<void()> callback);

    // Ends the tween; see TweenEngine.h for exactly what runs. Nothing happens on an inactive handle.
    void Kill(bool complete = false);

private:
    friend class TweenEngine;
    Tween(std::shared_ptr<const TweenEngineLink> link, std::uint32_t index, std::uint32_t generation)
        : _link(std::move(link)), _index(index), _generation(generation) {}

    std::shared_ptr<const TweenEngineLink> _link;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace tarn
