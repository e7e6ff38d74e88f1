#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/device/InputEvent.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Window.h"

namespace tarn {

class Runtime;

// Pointer and key input of one runtime. Events are queued at any time (by the app from window
// events, by a script, by a test) and become this frame's events in the Input phase of the next
// frame step, in the order they were queued; the per-frame state below is read from then on.
// A down and an up queued before the same step make a press and release within one frame.
//
// Whoever consumes events in the Input phase (the UI's pointer dispatch) calls Advance first, so
// the order in which phase handlers were registered does not matter.
class Input {
public:
    explicit Input(Runtime& runtime);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The runtime's input; installed on first use when there is none.
    static Input& Of(Runtime& runtime);

    void Queue(const InputEvent& event) { _queued.push_back(event); }
    void QueuePointerDown(Vector2 position, int pointerId = 0) {
        Queue({InputEvent::Kind::PointerDown, position, pointerId, Key::Other});
    }
    void QueuePointerUp(Vector2 position, int pointerId = 0) {
        Queue({InputEvent::Kind::PointerUp, position, pointerId, Key::Other});
    }
    void QueuePointerMove(Vector2 position, int pointerId = 0) {
        Queue({InputEvent::Kind::PointerMove, position, pointerId, Key::Other});
    }
    void QueueKeyDown(Key key) { Queue({InputEvent::Kind::KeyDown, {}, 0, key}); }
    // Down then up at one point: a click on whatever is there, within one frame.
    void QueueTap(Vector2 position) {
        QueuePointerDown(position);
        QueuePointerUp(position);
    }
    std::size_t queuedCount() const { return _queued.size(); }
    // Queues what a window event means to the game: left-button presses and releases, pointer
    // moves and the named keys (Back, F3), with window pixels mapped through the frame's letterbox into screen
    // pixels. False for anything else (quit, resizes, focus, other buttons and keys).
    bool QueueWindowEvent(const WindowEvent& event, const Letterbox& letterbox);

    // Makes the queued events this frame's events, once per frame step (later calls in the same
    // frame do nothing).
    void Advance();

    // Sees each pointer event first, in Advance; an event it returns true for is taken: it is not
    // among this frame's events and changes none of the pointer state below, so neither the UI nor
    // the game sees it. One at a time (the ad overlay, over the game while an ad shows); an empty
    // function removes it.
    using PointerInterceptor = std::function<bool(const InputEvent&)>;
    void SetPointerInterceptor(PointerInterceptor interceptor) { _interceptor = std::move(interceptor); }

    const std::vector<InputEvent>& frameEvents() const { return _frameEvents; }
    // Where the pointer was last seen, in screen pixels.
    Vector2 pointerPosition() const { return _pointerPosition; }
    // Held down after this frame's events.
    bool pointerHeld() const { return _held; }
    // Went down, or came up, during this frame.
    bool pointerDown() const { return _downThisFrame; }
    bool pointerUp() const { return _upThisFrame; }
    bool GetKeyDown(Key key) const;
    bool backKeyDown() const { return GetKeyDown(Key::Back); }

private:
    Runtime& _runtime;
    std::shared_ptr<Input*> _token;
    long _advancedFrame = -1;
    PointerInterceptor _interceptor;
    std::vector<InputEvent> _queued;
    std::vector<InputEvent> _frameEvents;
    Vector2 _pointerPosition;
    bool _held = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
};

}  // namespace tarn
