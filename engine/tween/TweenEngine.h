#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTraits.h"

namespace tarn {

class Runtime;
class Transform;

// Runs the tweens of one runtime: each animates one value of a target Object from a start to an
// end over a duration, after a delay. TweenEngine::Of(runtime) installs the engine as a service
// and advances it in the Animation phase of every frame (after routines, before LateUpdate).
//
// Timing. A tween is not advanced in the frame it is created in (like a routine's wait): its clock
// starts with the next frame step. After its delay it starts: the start value is read through the
// getter then, not at creation. A tween completes in the first frame at which delay + duration
// seconds have passed on its clock (scaled time, or unscaled with SetUnscaled). A tween of duration
// 0 (and no delay) therefore sets its end value and completes in its first frame, at any time scale.
// Negative delays and durations count as 0.
//
// How a tween ends, and what runs:
//   - Playing to its end: the setter receives the exact end value, then OnComplete runs.
//     OnKill does not run.
//   - Kill(false), KillAll(false), Kill(target, false): the value stays where the last frame left
//     it. OnKill runs. OnComplete never runs; the getter and setter are not called.
//   - Kill(true), KillAll(true), Kill(target, true): the setter receives the end value at once (also
//     when the tween is still in its delay: its start value is then never read), then OnComplete
//     runs, then OnKill.
//   - The target Object destroyed: the tween ends quietly when next advanced or killed. Nothing
//     runs: no getter, no setter, no OnComplete, no OnKill (they usually reach into the target).
//     Its handle reads inactive from the moment the target is gone.
//   - The engine destroyed (the runtime shutting down): every tween ends quietly the same way.
//   - A kill of a tween that has already ended does nothing.
// Each tween ends once: its handle reads inactive before any callback runs, so a callback may kill
// its own tween (no effect), kill others, or create new tweens (they start with the next frame).
// KillAll and Kill(target) end only the tweens that existed when they were called.
// A getter, setter or callback that throws is logged; a throwing getter or setter ends its tween
// quietly.
//
// Shortcuts. Transform shortcuts are below. UI and sprite shortcuts (canvas-group opacity, graphic
// and sprite colour, anchored position, image fill amount) are in engine/ui/UiTweens.h, each one
// line over the member form of To, so that this library does not depend on the UI.
//
// Advancing allocates nothing: tweens live in fixed pages that are reused. Creating one may
// allocate (a new page, a getter/setter pair too large to be kept inline, the callbacks).
class TweenEngine {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // The runtime's engine, created, installed and hooked into the frame on first use.
    static TweenEngine& Of(Runtime& runtime);

    // A free-standing engine, advanced by calling Advance.
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The generic tween: `getter()` returns the value (float, Vector2, Vector3, Color or
    // Quaternion), `setter(value)` stores it. Both must stay callable while `target` lives; they
    // are never called after it is destroyed.
    template <class Getter, class Setter>
        requires std::is_invocable_v<Getter&>
    Tween To(Object& target, Getter getter, Setter setter,
             std::decay_t<std::invoke_result_t<Getter&>> end, float duration);

    // The same with getter and setter that receive the target: member functions
    // (`&Transform::localScale, &Transform::SetLocalScale`) or callables taking `O&`.
    template <class O, class Getter, class Setter>
        requires std::is_base_of_v<Object, O> && std::is_invocable_v<Getter&, O&>
    Tween To(O& target, Getter getter, Setter setter,
             std::decay_t<std::invoke_result_t<Getter&, O&>> end, float duration);

    // Transform shortcuts. Rotations take the shortest way round; Euler angles are degrees.
    Tween Move(Transform& transform, Vector3 end, float duration);
    Tween LocalMove(Transform& transform, Vector3 end, float duration);
    Tween Rotate(Transform& transform, Quaternion end, float duration);
    Tween Rotate(Transform& transform, Vector3 endEulerDegrees, float duration);
    Tween LocalRotate(Transform& transform, Quaternion end, float duration);
    Tween LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration);
    Tween Scale(Transform& transform, Vector3 endLocalScale, float duration);

    // One frame: scaled tweens advance by deltaTime, unscaled ones by unscaledDeltaTime.
    // The runtime's engine is advanced by the frame step; call this only on a free-standing one.
    void Advance(float deltaTime, float unscaledDeltaTime);

    // Returns how many tweens were killed (tweens whose target is gone end quietly, uncounted).
    int KillAll(bool complete = false);
    int Kill(const Object& target, bool complete = false);

    int activeCount() const { return _activeCount; }

private:
    friend class Tween;

    enum class Phase : std::uint8_t { Free, Waiting, Running, Ended };
    static constexpr std::size_t kInlineAccess = 40;
    static constexpr std::uint32_t kPageSize = 256;
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    // What the frame walk reads, two cache lines per tween; the rest of a tween is its Binding.
    struct alignas(64) Motion {
        using WriteFn = void (*)(Motion&, float t, bool atEnd);
        WriteFn write = nullptr;
        // The target's; kept alive by the Binding's reference to the target.
        const ObjectLifetime* life = nullptr;
        TweenValue start;
        TweenValue end;
        double clock = 0;  // seconds waited while waiting, seconds since the start once running
        double duration = 0;
        float delay = 0;
        float inverseDuration = 0;
        Phase phase = Phase::Free;
        Ease ease = kDefaultEase;
        bool unscaled = false;
        std::uint32_t index = 0;
        long createdFrame = 0;
        // The getter and setter, or a pointer to them when they do not fit.
        alignas(8) unsigned char access[kInlineAccess];
    };
    static_assert(sizeof(Motion) == 128);
    struct Binding {
        using ReadFn = void (*)(Motion&);
        using DropFn = void (*)(Motion&);
        Ref<Object> target;
        ReadFn read = nullptr;
        DropFn drop = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = kNoSlot;
        std::function<void()> onComplete;
        std::function<void()> onKill;
    };
    struct Page {
        Motion motions[kPageSize];
        Binding bindings[kPageSize];
    };
    // A live tween found through its handle.
    struct Found {
        TweenEngine* engine = nullptr;
        std::uint32_t index = kNoSlot;
        Motion* motion = nullptr;
        Binding* binding = nullptr;
        explicit operator bool() const { return motion != nullptr; }
    };

    template <class T, class Getter, class Setter>
    struct CallableAccess {
        using Value = T;
        Getter getter;
        Setter setter;
        T Get() { return getter(); }
        void Set(const T& value) { setter(value); }
    };
    template <class T, class O, class Getter, class Setter>
    struct TargetAccess {
        using Value = T;
        O* object;
        Getter getter;
        Setter setter;
        T Get() { return std::invoke(getter, *object); }
        void Set(const T& value) { std::invoke(setter, *object, value); }
    };
    template <class Access>
    static constexpr bool kFitsInline = sizeof(Access) <= kInlineAccess && alignof(Access) <= 8;
    template <class Access>
    static Access& AccessOf(Motion& motion) {
        if constexpr (kFitsInline<Access>) {
            return *std::launder(reinterpret_cast<Access*>(motion.access));
        } else {
            return **std::launder(reinterpret_cast<Access**>(motion.access));
        }
    }

    static void NoWrite(Motion&, float, bool) {}
    static void NoAccess(Motion&) {}

    explicit TweenEngine(Runtime& runtime);
    void AdvanceFrame();

    template <class Access, class... Args>
    Tween Create(Object& target, const typename Access::Value& end, float duration, Args&&... args);
    std::uint32_t Acquire(Object& target, float duration);
    Tween HandleOf(std::uint32_t index);
    Motion& MotionAt(std::uint32_t index) { return _pages[index / kPageSize]->motions[index % kPageSize]; }
    Binding& BindingAt(std::uint32_t index) { return _pages[index / kPageSize]->bindings[index % kPageSize]; }
    // The tween a handle names when it has not ended (its target may be gone), or nothing.
    static Found Find(const Tween& handle);
    // Advances one tween by one frame; a throwing getter or setter escapes to the walk.
    inline void StepOne(Motion& motion, float deltaTime, float unscaledDeltaTime);
    void Finish(std::uint32_t index);
    void Complete(std::uint32_t index);
    void EndQuietly(std::uint32_t index);
    bool KillSlot(std::uint32_t index, bool complete);
    void Sweep();

    Runtime* _runtime = nullptr;
    std::shared_ptr<TweenEngineLink> _link;
    std::vector<std::unique_ptr<Page>> _pages;
    // Live tweens in creation order; ended ones are removed after the walk.
    std::vector<Motion*> _active;
    std::uint32_t _freeHead = kNoSlot;
    long _frame = 0;
    int _activeCount = 0;
    // Above zero while the engine runs user code (getters, setters, callbacks): no sweeping then.
    int _depth = 0;
    bool _advancing = false;
    bool _sweepNeeded = false;
};

template <class Access, class... Args>
Tween TweenEngine::Create(Object& target, const typename Access::Value& end, float duration, Args&&... args) {
    using T = typename Access::Value;
    using Traits = TweenTraits<T>;
    static_assert(Traits::kSupported, "tweens animate float, Vector2, Vector3, Color or Quaternion values");
    const std::uint32_t index = Acquire(target, duration);
    Motion& motion = MotionAt(index);
    Binding& binding = BindingAt(index);
    motion.end = Traits::Pack(end);
    try {
        if constexpr (kFitsInline<Access>) {
            ::new (static_cast<void*>(motion.access)) Access{std::forward<Args>(args)...};
            binding.drop = [](Motion& m) { AccessOf<Access>(m).~Access(); };
        } else {
            ::new (static_cast<void*>(motion.access)) Access*(new Access{std::forward<Args>(args)...});
            binding.drop = [](Motion& m) { delete &AccessOf<Access>(m); };
        }
    } catch (...) {
        // The slot still holds the do-nothing access Acquire gave it.
        Finish(index);
        throw;
    }
    binding.read = [](Motion& m) { m.start = Traits::Pack(AccessOf<Access>(m).Get()); };
    motion.write = [](Motion& m, float t, bool atEnd) {
        if (atEnd) {
            AccessOf<Access>(m).Set(Traits::Unpack(m.end));
        } else {
            AccessOf<Access>(m).Set(Traits::Interpolate(Traits::Unpack(m.start), Traits::Unpack(m.end), t));
        }
    };
    return HandleOf(index);
}

template <class Getter, class Setter>
    requires std::is_invocable_v<Getter&>
Tween TweenEngine::To(Object& target, Getter getter, Setter setter,
                      std::decay_t<std::invoke_result_t<Getter&>> end, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    using Access = CallableAccess<T, Getter, Setter>;
    return Create<Access>(target, end, duration, std::move(getter), std::move(setter));
}

template <class O, class Getter, class Setter>
    requires std::is_base_of_v<Object, O> && std::is_invocable_v<Getter&, O&>
Tween TweenEngine::To(O& target, Getter getter, Setter setter,
                      std::decay_t<std::invoke_result_t<Getter&, O&>> end, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&, O&>>;
    using Access = TargetAccess<T, O, Getter, Setter>;
    return Create<Access>(target, end, duration, &target, std::move(getter), std::move(setter));
}

}  // namespace tarn
