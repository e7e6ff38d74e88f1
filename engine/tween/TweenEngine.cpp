/*
 * Runs tweens stored in pages of reusable slots, each split into a Motion for stepping and a
 * Binding for the target, accessors and callbacks. Acquire takes a slot, Advance steps the active
 * list once per frame, and a tween ends through Finish, which makes its handles stale but leaves
 * its storage alone. Sweep later returns ended slots to the free list, and only while _depth is 0,
 * so that callbacks and walks in progress never lose the slot they are using.
 */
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

std::string Describe(const Object* target) {
    return "a tween of '" + (target ? target->name() : std::string("(destroyed)")) + "'";
}

// A running game reports a throwing callback and goes on.
template <class F>
void Guarded(const char* what, const Object* target, F&& call) {
    // Nothing thrown escapes from here. Complete and KillSlot rely on that, because they lower
    // _depth again with a plain statement after the call.
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("exception in the ") + what + " of " + Describe(target) + ": " + error.what());
    } catch (...) {
        Log::Error(std::string("exception in the ") + what + " of " + Describe(target));
    }
}

}  // namespace

TweenEngine& TweenEngine::Of(Runtime& runtime) {
    // The phase handler is added only on the path that creates the engine, so a runtime advances
    // it once per frame however often Of is called.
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
    // Cleared before the slots are dropped, so a handle used by a destructor running below already
    // finds no engine.
    _link->engine = nullptr;
    for (auto& page : _pages) {
        for (std::uint32_t i = 0; i < kPageSize; ++i) {
            if (page->motions[i].phase != Phase::Free) page->bindings[i].drop(page->motions[i]);
        }
    }
}

void TweenEngine::AdvanceFrame() {
    // Needs an engine built with a runtime; one built without is driven by calling Advance
    // directly.
    const Time& time = _runtime->time();
    Advance(time.deltaTime, time.unscaledDeltaTime);
}

std::uint32_t TweenEngine::Acquire(Object& target, float duration) {
    // Ended slots are reclaimed before a new page is added. Inside a callback or walk that is not
    // allowed, so the engine grows instead; pages are held by pointer, so existing Motion and
    // Binding addresses stay put.
    if (_freeHead == kNoSlot && _depth == 0) Sweep();
    if (_freeHead == kNoSlot) {
        auto page = std::make_unique<Page>();
        const auto first = static_cast<std::uint32_t>(_pages.size()) * kPageSize;
        for (std::uint32_t i = 0; i < kPageSize; ++i) {
            page->motions[i].index = first + i;
            // Chains the new page's slots in index order, the last one closing the list. This runs
            // only with an empty free list, so nothing is lost when the head is replaced.
            page->bindings[i].nextFree = i + 1 < kPageSize ? first + i + 1 : kNoSlot;
        }
        _pages.push_back(std::move(page));
        _freeHead = first;
    }
    const std::uint32_t index = _freeHead;
    Motion& motion = MotionAt(index);
    Binding& binding = BindingAt(index);
    _freeHead = binding.nextFree;
    binding.nextFree = kNoSlot;
    binding.target = Ref<Object>(&target);
    binding.read = &NoAccess;
    binding.drop = &NoAccess;
    motion.write = &NoWrite;
    motion.life = target.lifetime().get();
    motion.phase = Phase::Waiting;
    motion.start = {};
    motion.clock = 0;
    motion.delay = 0;
    motion.duration = duration > 0 ? duration : 0;
    motion.inverseDuration = duration > 0 ? 1 / duration : 0;
    // Marks the frame of birth so that StepOne leaves the tween alone until a later frame. Without
    // a runtime, the engine's own step counter serves as the frame number.
    motion.createdFrame = _runtime ? _runtime->time().frameCount : _frame;
    motion.ease = kDefaultEase;
    motion.unscaled = false;
    _active.push_back(&motion);
    ++_activeCount;
    return index;
}

Tween TweenEngine::HandleOf(std::uint32_t index) { return Tween(_link, index, BindingAt(index).generation); }

TweenEngine::Found TweenEngine::Find(const Tween& handle) {
    TweenEngine* engine = handle._link ? handle._link->engine : nullptr;
    if (!engine || handle._index / kPageSize >= engine->_pages.size()) return {};
    Motion& motion = engine->MotionAt(handle._index);
    Binding& binding = engine->BindingAt(handle._index);
    // Finish raises the generation, so a handle to an earlier tween in a reused slot no longer
    // matches.
    if (binding.generation != handle._generation) return {};
    if (motion.phase != Phase::Waiting && motion.phase != Phase::Running) return {};
    return {engine, handle._index, &motion, &binding};
}

void TweenEngine::Advance(float deltaTime, float unscaledDeltaTime) {
    // A callback that calls Advance would step the same list twice, so the nested call does
    // nothing.
    if (_advancing) return;
    _advancing = true;
    ++_depth;
    _frame = _runtime ? _runtime->time().frameCount : _frame + 1;
    // Tweens created by callbacks during the walk are appended and wait for the next frame.
    const std::size_t count = _active.size();
    std::size_t i = 0;
    // One guard around the walk rather than one per call keeps the frame loop tight; a tween whose
    // getter or setter throws ends quietly and the walk goes on after it.
    while (i < count) {
        try {
            for (; i < count; ++i) StepOne(*_active[i], deltaTime, unscaledDeltaTime);
        } catch (const std::exception& error) {
            // The index moves on before the tween is ended, so the outer loop resumes with the
            // next one instead of repeating the one that threw.
            const std::uint32_t index = _active[i++]->index;
            Log::Error("exception in the getter or setter of " + Describe(BindingAt(index).target.get()) + ": " +
                       error.what());
            EndQuietly(index);
        } catch (...) {
            const std::uint32_t index = _active[i++]->index;
            Log::Error("exception in the getter or setter of " + Describe(BindingAt(index).target.get()));
            EndQuietly(index);
        }
    }
    --_depth;
    _advancing = false;
    Sweep();
}

void TweenEngine::StepOne(Motion& motion, float deltaTime, float unscaledDeltaTime) {
    if (motion.phase != Phase::Running) {
        // Only a waiting tween can be new in this frame: a running one started in an earlier one.
        if (motion.phase != Phase::Waiting || motion.createdFrame == _frame) return;
        if (!motion.life->alive) return EndQuietly(motion.index);
        motion.clock += motion.unscaled ? unscaledDeltaTime : deltaTime;
        if (motion.clock + kEpsilon < motion.delay) return;
        // Time beyond the delay counts towards the movement: with a delay of 0.2 and a clock of
        // 0.25, the tween starts 0.05 s in.
        motion.clock -= motion.delay;
        motion.phase = Phase::Running;
        // The start value is read now rather than at creation, so changes made to the target
        // during the delay are respected.
        BindingAt(motion.index).read(motion);
    } else {
        if (!motion.life->alive) return EndQuietly(motion.index);
        motion.clock += motion.unscaled ? unscaledDeltaTime : deltaTime;
    }
    // A tween of zero duration gets here in the same step that starts it, and so completes at
    // once.
    if (motion.clock + kEpsilon >= motion.duration) return Complete(motion.index);
    motion.write(motion, Evaluate(motion.ease, static_cast<float>(motion.clock) * motion.inverseDuration), false);
}

// Call this once per tween, while it is waiting or running; a second call would lower the active
// count again. The slot stays in _active, marked Ended, until Sweep.
void TweenEngine::Finish(std::uint32_t index) {
    MotionAt(index).phase = Phase::Ended;
    ++BindingAt(index).generation;
    --_activeCount;
    _sweepNeeded = true;
}

void TweenEngine::EndQuietly(std::uint32_t index) {
    // A setter may have killed its own tween before throwing, so the phase is checked to avoid
    // finishing it twice.
    const Phase phase = MotionAt(index).phase;
    if (phase == Phase::Waiting || phase == Phase::Running) Finish(index);
}

void TweenEngine::Complete(std::uint32_t index) {
    // Finishing first makes the tween's handles inactive before user code runs, so a Kill from the
    // setter or callback cannot end it again. The raised _depth keeps the slot from being recycled
    // meanwhile.
    Finish(index);
    Motion& motion = MotionAt(index);
    Binding& binding = BindingAt(index);
    ++_depth;
    // Writes progress 1 directly instead of easing it. If the setter throws, the error is logged
    // and the completion callback still runs.
    Guarded("setter", binding.target.get(), [&] { motion.write(motion, 1, true); });
    if (binding.onComplete) Guarded("completion callback", binding.target.get(), [&] { binding.onComplete(); });
    --_depth;
}

bool TweenEngine::KillSlot(std::uint32_t index, bool complete) {
    Motion& motion = MotionAt(index);
    Binding& binding = BindingAt(index);
    // With the target gone, neither the setter nor a callback runs, even when completion was
    // requested, and the kill is not counted.
    if (!motion.life->alive) {
        EndQuietly(index);
        return false;
    }
    Finish(index);
    ++_depth;
    if (complete) {
        Guarded("setter", binding.target.get(), [&] { motion.write(motion, 1, true); });
        if (binding.onComplete) Guarded("completion callback", binding.target.get(), [&] { binding.onComplete(); });
    }
    if (binding.onKill) Guarded("kill callback", binding.target.get(), [&] { binding.onKill(); });
    --_depth;
    return true;
}

int TweenEngine::KillAll(bool complete) {
    int killed = 0;
    // The count is fixed up front, so tweens created by callbacks survive this call. Access is by
    // index because appending may reallocate the list.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Motion& motion = *_active[i];
        if (motion.phase != Phase::Waiting && motion.phase != Phase::Running) continue;
        killed += KillSlot(motion.index, complete);
    }
    if (_depth == 0) Sweep();
    return killed;
}

int TweenEngine::Kill(const Object& target, bool complete) {
    int killed = 0;
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Motion& motion = *_active[i];
        if (motion.phase != Phase::Waiting && motion.phase != Phase::Running) continue;
        if (BindingAt(motion.index).target.get() == &target) killed += KillSlot(motion.index, complete);
    }
    if (_depth == 0) Sweep();
    return killed;
}

void TweenEngine::Sweep() {
    if (!_sweepNeeded || _depth > 0) return;
    // Cleared before the loop, so a tween ended by a destructor during the sweep requests another
    // one.
    _sweepNeeded = false;
    // Releasing a slot destroys its getter, setter and callbacks, whose captures are user code.
    ++_depth;
    std::size_t kept = 0;
    // Compacts the list in place, keeping its order: with A and C ended, A B C D becomes B D and
    // kept is 2. The size is read again on each pass, so tweens appended by those destructors are
    // kept too.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        Motion& motion = *_active[i];
        if (motion.phase != Phase::Ended) {
            _active[kept++] = &motion;
            continue;
        }
        const std::uint32_t index = motion.index;
        Binding& binding = BindingAt(index);
        binding.drop(motion);
        motion.life = nullptr;
        motion.phase = Phase::Free;
        binding.target.Reset();
        binding.onComplete = nullptr;
        binding.onKill = nullptr;
        // The slot joins the free list last, once its captures are destroyed, so a destructor that
        // creates a tween cannot be handed this half-cleared slot.
        binding.nextFree = _freeHead;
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
    // The angles become a single orientation first, so whole turns are lost: 360 degrees names the
    // same end as 0.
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
