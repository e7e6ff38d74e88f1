/*
 * Turns queued pointer and key events into the input of one frame. Advance takes over the queue,
 * lets the interceptor remove pointer events, then derives the pointer state from the rest. Window
 * events join the same queue through QueueWindowEvent, which first maps them to screen pixels.
 */
#include "engine/device/Input.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace tarn {

Input::Input(Runtime& runtime) : _runtime(runtime), _token(std::make_shared<Input*>(this)) {
    // The handler outlives a replaced Input as a no-op: the runtime may already be tearing down
    // its handler list when services go, so nothing is removed from the destructor.
    std::weak_ptr<Input*> weak = _token;
    runtime.AddPhaseHandler(FramePhase::Input, [weak] {
        if (auto self = weak.lock()) (*self)->Advance();
    });
}

Input::~Input() = default;

Input& Input::Of(Runtime& runtime) {
    if (Input* input = runtime.GetService<Input>()) return *input;
    return runtime.SetService(std::make_unique<Input>(runtime));
}

void Input::Advance() {
    long frame = _runtime.time().frameCount;
    // A second pass in the same frame would replace the events with whatever was queued since. The
    // initial -1 lets frame 0 through.
    if (frame == _advancedFrame) return;
    _advancedFrame = frame;
    _frameEvents = std::move(_queued);
    // A moved-from vector has no guaranteed content. Clearing before the interceptor runs also
    // keeps anything it queues for the next frame.
    _queued.clear();
    if (_interceptor) {
        std::erase_if(_frameEvents, [this](const InputEvent& event) {
            return event.kind != InputEvent::Kind::KeyDown && _interceptor(event);
        });
    }
    // Only the per-frame flags reset; _held carries over until a PointerUp arrives.
    _downThisFrame = false;
    _upThisFrame = false;
    // Order matters: a tap's down then up leaves both flags true and _held false.
    for (const InputEvent& event : _frameEvents) {
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                _pointerPosition = event.position;
                _held = true;
                _downThisFrame = true;
                break;
            case InputEvent::Kind::PointerUp:
                _pointerPosition = event.position;
                _held = false;
                _upThisFrame = true;
                break;
            case InputEvent::Kind::PointerMove: _pointerPosition = event.position; break;
            case InputEvent::Kind::KeyDown: break;
        }
    }
}

bool Input::QueueWindowEvent(const WindowEvent& event, const Letterbox& letterbox) {
    Vector2 frame = letterbox.ToLogical(event.position);
    // Logical y runs down from the top, screen y up from the bottom: with height 2208, y = 208
    // becomes 2000.
    Vector2 screen{frame.x, letterbox.logicalSize.y - frame.y};
    switch (event.kind) {
        case WindowEvent::Kind::MouseDown:
            if (event.button != 1) return false;
            QueuePointerDown(screen);
            return true;
        case WindowEvent::Kind::MouseUp:
            if (event.button != 1) return false;
            QueuePointerUp(screen);
            return true;
        case WindowEvent::Kind::MouseMove: QueuePointerMove(screen); return true;
        case WindowEvent::Kind::KeyDown:
            if (event.key == Key::Other) return false;
            QueueKeyDown(event.key);
            return true;
        default: return false;
    }
}

bool Input::GetKeyDown(Key key) const {
    return std::any_of(_frameEvents.begin(), _frameEvents.end(), [key](const InputEvent& event) {
        return event.kind == InputEvent::Kind::KeyDown && event.key == key;
    });
}

}  // namespace tarn
