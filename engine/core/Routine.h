#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// Older libc++ (the browser build's) has coroutines only under std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace tarn {

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

// A routine: a C++20 coroutine hosted by a Component and resumed by the runtime's frame step.
// Create one by calling a function returning Routine, then hand it to Component::StartRoutine,
// which runs it synchronously up to its first co_await. It waits with
//   co_await WaitForSeconds{s};          scaled time
//   co_await WaitForSecondsRealtime{s};  real time, unaffected by the time scale
//   co_await WaitForNextFrame{};         the next frame's routine phase
//   co_await WaitForEndOfFrame{};        after LateUpdate and drawing of the current frame
// A timed wait resumes on the first frame at which at least its time has passed, and never in the
// frame in which it began. A routine that is never started is destroyed without running.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

template <WaitKind Kind>
struct WaitAwaiter {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = {Kind, seconds}; }
    void await_resume() const noexcept {}
};

struct WaitForSeconds : WaitAwaiter<WaitKind::Seconds> {
    explicit WaitForSeconds(double s) { seconds = s; }
};
struct WaitForSecondsRealtime : WaitAwaiter<WaitKind::SecondsRealtime> {
    explicit WaitForSecondsRealtime(double s) { seconds = s; }
};
struct WaitForNextFrame : WaitAwaiter<WaitKind::NextFrame> {};
struct WaitForEndOfFrame : WaitAwaiter<WaitKind::EndOfFrame> {};

// Names a started routine so that it can be stopped; empty when the start did nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace tarn
