#include "engine/tween/TweenEngine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace tarn {

namespace {

// Absorbs the rounding of summed frame times, so that 60 frames of 1/60 s make a full second.
constexpr double kEpsilon = 1e-6;

// A running game reports a throwing callback and goes on; returns false when `call` threw.
template <class F>
bool Guarded(const char* what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        Log::Error(std::string("exception in tween ") + what + ": " + error.what());
    } catch (...) {
        Log::Error(std::string("exception in tween ") + what);
    }
    return false;
}

}  // namespace

TweenEngine& TweenEngine::Of(Runtime& runtime) {
    if (auto* engine = runtime.GetService<TweenEngine>()) return *engine;
    TweenEngine& engine = runtime.SetService(std::unique_ptr<TweenEngine>(new TweenEngine(runtime)));
    // The handler looks the engine up each frame rather than holding it: services outlive the
    // runtime's handler list, so the engine never has to unregister itself.
    runtime.AddPhaseHandler(FramePhase::Animation, [&runtime] {
        if (auto* engine = runtime.GetService<TweenEngine>()) engine->AdvanceFrame();
    });
    return engine;
}

TweenEngine::TweenEngine() : _link(std::make_shared<TweenEngineLink>()) { _link->engine = this; }

TweenEngine::TweenEngine(Runtime& runtime) : TweenEngine() { _runtime = &runtime; }

TweenEngine::~TweenEngine() {
    _link->engine = nullptr;
    for (auto& page : _pages) {
        for (Slot& slot : page->slots) {
            if (slot.phase != Phase::Free) slot.drop(slot);
        }
    }
}

void TweenEngine::AdvanceFrame() {
    const Time& time = _runtime->time();
    Advance(time.deltaTime, time.unscaledDeltaTime);
}

std::uint32_t TweenEngine::Acquire(Object& target, float duration) {
    if (_freeHead == kNoSlot && _depth == 0) Sweep();
    if (_freeHead == kNoSlot) {
        auto page = std::make_unique<Page>();
        const auto first = static_cast<std::uint32_t>(_pages.size()) * kPageSize;
        for (std::uint32_t i = 0; i < kPageSize; ++i) {
            page->slots[i].nextFree = i + 1 < kPageSize ? first + i + 1 : kNoSlot;
        }
        _pages.push_back(std::move(page));
        _freeHead = first;
    }
    const std::uint32_t index = _freeHead;
    Slot& slot = SlotAt(index);
    _freeHead = slot.nextFree;
    slot.nextFree = kNoSlot;
    slot.phase = Phase::Waiting;
    slot.target = Ref<Object>(&target);
    slot.start = {};
    slot.clock = 0;
    slot.delay = 0;
    slot.duration = duration > 0 ? duration : 0;
    slot.createdFrame = _runtime ? _runtime->time().frameCount : _frame;
    slot.ease = kDefaultEase;
    slot.unscaled = false;
    _active.push_back(index);
    ++_activeCount;
    return index;
}

Tween TweenEngine::HandleOf(std::uint32_t index) { return Tween(_link, index, SlotAt(index).generation); }

TweenEngine::Slot* TweenEngine::Find(const Tween& handle) {
    TweenEngine* engine = handle._link ? handle._link->engine : nullptr;
    if (!engine || handle._index / kPageSize >= engine->_pages.size()) return nullptr;
    Slot& slot = engine->SlotAt(handle._index);
    if (slot.generation != handle._generation) return nullptr;
    if (slot.phase != Phase::Waiting && slot.phase != Phase::Running) return nullptr;
    return &slot;
}

void TweenEngine::Advance(float deltaTime, float unscaledDeltaTime) {
    if (_advancing) return;
    _advancing = true;
    ++_depth;
    _frame = _runtime ? _runtime->time().frameCount : _frame + 1;
    // Tweens created by callbacks during the walk are appended and wait for the next frame.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = SlotAt(_active[i]);
        if (slot.phase == Phase::Ended || slot.createdFrame == _frame) continue;
        if (!slot.target) {
            EndQuietly(slot);
            continue;
        }
        slot.clock += slot.unscaled ? unscaledDeltaTime : deltaTime;
        if (slot.phase == Phase::Waiting) {
            if (slot.clock + kEpsilon < slot.delay) continue;
            slot.phase = Phase::Running;
            if (!Guarded("getter", [&] { slot.read(slot); })) {
                EndQuietly(slot);
                continue;
            }
        }
        const double progress = slot.clock - slot.delay;
        if (progress + kEpsilon >= slot.duration) {
            Complete(slot);
            continue;
        }
        const float eased = Evaluate(slot.ease, static_cast<float>(progress / slot.duration));
        if (!Guarded("setter", [&] { slot.write(slot, eased, false); })) EndQuietly(slot);
    }
    --_depth;
    _advancing = false;
    Sweep();
}

void TweenEngine::Finish(Slot& slot) {
    slot.phase = Phase::Ended;
    ++slot.generation;
    --_activeCount;
    _sweepNeeded = true;
}

void TweenEngine::EndQuietly(Slot& slot) {
    if (slot.phase == Phase::Waiting || slot.phase == Phase::Running) Finish(slot);
}

void TweenEngine::Complete(Slot& slot) {
    Finish(slot);
    ++_depth;
    Guarded("setter", [&] { slot.write(slot, 1, true); });
    if (slot.onComplete) Guarded("OnComplete", [&] { slot.onComplete(); });
    --_depth;
}

bool TweenEngine::KillSlot(Slot& slot, bool complete) {
    if (!slot.target) {
        EndQuietly(slot);
        return false;
    }
    Finish(slot);
    ++_depth;
    if (complete) {
        Guarded("setter", [&] { slot.write(slot, 1, true); });
        if (slot.onComplete) Guarded("OnComplete", [&] { slot.onComplete(); });
    }
    if (slot.onKill) Guarded("OnKill", [&] { slot.onKill(); });
    --_depth;
    return true;
}

int TweenEngine::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = SlotAt(_active[i]);
        if (slot.phase == Phase::Waiting || slot.phase == Phase::Running) killed += KillSlot(slot, complete);
    }
    if (_depth == 0) Sweep();
    return killed;
}

int TweenEngine::Kill(const Object& target, bool complete) {
    int killed = 0;
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = SlotAt(_active[i]);
        if (slot.phase != Phase::Waiting && slot.phase != Phase::Running) continue;
        if (slot.target.get() == &target) killed += KillSlot(slot, complete);
    }
    if (_depth == 0) Sweep();
    return killed;
}

void TweenEngine::Sweep() {
    if (!_sweepNeeded || _depth > 0) return;
    _sweepNeeded = false;
    // Releasing a slot destroys its getter, setter and callbacks, whose captures are user code.
    ++_depth;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _active.size(); ++i) {
        const std::uint32_t index = _active[i];
        Slot& slot = SlotAt(index);
        if (slot.phase != Phase::Ended) {
            _active[kept++] = index;
            continue;
        }
        slot.drop(slot);
        slot.write = nullptr;
        slot.read = nullptr;
        slot.drop = nullptr;
        slot.access = nullptr;
        slot.target.Reset();
        slot.onComplete = nullptr;
        slot.onKill = nullptr;
        slot.phase = Phase::Free;
        slot.nextFree = _freeHead;
        _freeHead = index;
    }
    _active.resize(kept);
    --_depth;
}

Tween TweenEngine::Move(Transform& transform, Vector3 end, float duration) {
    return To(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Tween TweenEngine::LocalMove(Transform& transform, Vector3 end, float duration) {
    return To(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

Tween TweenEngine::Rotate(Transform& transform, Quaternion end, float duration) {
    return To(transform, &Transform::rotation, &Transform::SetRotation, end, duration);
}

Tween TweenEngine::Rotate(Transform& transform, Vector3 endEulerDegrees, float duration) {
    return Rotate(transform, Quaternion::Euler(endEulerDegrees), duration);
}

Tween TweenEngine::LocalRotate(Transform& transform, Quaternion end, float duration) {
    return To(transform, &Transform::localRotation, &Transform::SetLocalRotation, end, duration);
}

Tween TweenEngine::LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration) {
    return LocalRotate(transform, Quaternion::Euler(endEulerDegrees), duration);
}

Tween TweenEngine::Scale(Transform& transform, Vector3 endLocalScale, float duration) {
    return To(transform, &Transform::localScale, &Transform::SetLocalScale, endLocalScale, duration);
}

}  // namespace tarn
