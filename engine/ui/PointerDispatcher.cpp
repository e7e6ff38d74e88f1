/*
 * Turns a frame's pointer events into press, click and drag hooks on UI objects. Dispatch finds
 * the object under the pointer with Raycast, then climbs from that hit with ReceiverFor and
 * DragReceiverFor to choose who hears the event, and DeliverHook calls the components there. The
 * press and drag state lives in the dispatcher, because a gesture may span many calls to Dispatch.
 * The draw list is rebuilt lazily, when a position has to be looked up after hooks may have
 * changed the screen.
 */
#include "engine/ui/PointerDispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace tarn {

namespace {

// The order must match `names` in Call, which is indexed by these values when an exception is
// logged.
enum class Hook { Down, Up, Click, PotentialDrag, BeginDrag, Drag, EndDrag };

// Exceptions end here with a log entry, so one failing component does not keep the others, or
// later events, from being handled. The drag hooks belong to DragHandler, so a component that is
// not one ignores them.
void Call(Component& component, Hook hook, const PointerEventData& data) {
    const char* names[] = {"OnPointerDown", "OnPointerUp", "OnPointerClick", "OnInitializePotentialDrag",
                           "OnBeginDrag", "OnDrag", "OnEndDrag"};
    try {
        auto* drag = dynamic_cast<DragHandler*>(&component);
        switch (hook) {
            case Hook::Down: component.OnPointerDown(data); break;
            case Hook::Up: component.OnPointerUp(data); break;
            case Hook::Click: component.OnPointerClick(data); break;
            case Hook::PotentialDrag: if (drag) drag->OnInitializePotentialDrag(data); break;
            case Hook::BeginDrag: if (drag) drag->OnBeginDrag(data); break;
            case Hook::Drag: if (drag) drag->OnDrag(data); break;
            case Hook::EndDrag: if (drag) drag->OnEndDrag(data); break;
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("exception in ") + names[static_cast<int>(hook)] + " of '" + component.name() + "': " + error.what());
    } catch (...) {
        Log::Error(std::string("exception in ") + names[static_cast<int>(hook)] + " of '" + component.name() + "'");
    }
}

void DeliverHook(GameObject* receiver, Hook hook, const PointerEventData& data) {
    if (!receiver || !receiver->activeInHierarchy()) return;
    // A hook may add or remove components; the ones present now get the event if they still live.
    std::vector<Ref<Component>> targets;
    for (const auto& component : receiver->components()) targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets) {
        // Looked up and tested again right before each call, because an earlier target's hook may
        // have destroyed or disabled this one.
        Component* component = target.get();
        if (component && component->isActiveAndEnabled()) Call(*component, hook, data);
    }
}

}  // namespace

GameObject* PointerDispatcher::Raycast(const UiDrawList& list, Vector2 screenPoint) {
    // Screen points have y up, the frame has y down: in a frame 1080 high, screen y 100 becomes
    // 980.
    Vector2 frame{screenPoint.x, list.frameSize().y - screenPoint.y};
    const auto& items = list.items();
    // Walked backwards because what is drawn last lies on top; the first hit wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* graphic = it->graphic;
        if (!graphic || !it->blocksRaycasts || !graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
        if (it->clipped && !it->clip.Contains(frame)) continue;
        // The point is taken into the graphic's own space, so HitTest needs to know nothing of its
        // rotation or scale.
        Vector3 local = it->frameFromLocal.Inverse().MultiplyPoint({frame.x, frame.y, 0});
        if (graphic->HitTest({local.x, local.y})) return &graphic->gameObject();
    }
    return nullptr;
}

// Unlike ReceiverFor, this gives nullptr when no ancestor qualifies. The result may be a different
// object from the press receiver, such as a scroll view around a button.
GameObject* PointerDispatcher::DragReceiverFor(GameObject* hit) {
    for (GameObject* at = hit; at; at = at->parent()) {
        for (const auto& component : at->components()) {
            if (component->isActiveAndEnabled() && dynamic_cast<DragHandler*>(component.get())) return at;
        }
    }
    return nullptr;
}

// Disabled buttons are passed over, so the search can go on to an enabled one further up. A null
// hit gives null.
GameObject* PointerDispatcher::ReceiverFor(GameObject* hit) {
    for (GameObject* at = hit; at; at = at->parent()) {
        for (Button* button : at->GetComponents<Button>()) {
            if (button->isActiveAndEnabled()) return at;
        }
    }
    return hit;
}

void PointerDispatcher::Dispatch(Runtime& runtime, const std::vector<InputEvent>& events, UiDrawList& list) {
    // Rebuilt only after a hook ran, since any hook may change what is on screen.
    bool stale = true;
    // Kept outside the lambda because a press also needs the raw hit, from which the drag receiver
    // is searched.
    GameObject* hit = nullptr;
    auto receiverAt = [&](Vector2 position) {
        if (stale) list.Build(runtime);
        stale = false;
        hit = Raycast(list, position);
        return ReceiverFor(hit);
    };
    for (const InputEvent& event : events) {
        switch (event.kind) {
            case InputEvent::Kind::KeyDown: break;
            case InputEvent::Kind::PointerMove: {
                if (!_down) break;
                GameObject* dragReceiver = _dragReceiver.get();
                // Measured from the press point, not from the last move, so slow movement adds up.
                // A press at (100, 100) moved to (106, 108) is exactly 10 away and starts the
                // drag.
                if (dragReceiver && !_dragging && Vector2::Distance(event.position, _pressPosition) >= kDragThreshold) {
                    _dragging = true;
                    // Starting from the press point makes the first OnDrag delta cover the whole
                    // way so far, (6, 8) in that example.
                    _lastDragPosition = _pressPosition;
                    if (Button* button = _pressedButton.get()) button->SetPointerInside(false);
                    DeliverHook(dragReceiver, Hook::BeginDrag, {event.position, _pressPosition, event.pointerId, _pressed.get(), {}});
                    stale = true;
                }
                // The move that starts a drag falls through to here and delivers OnDrag as well.
                // If the drag receiver is gone by a later move, the gesture still counts as a drag
                // and ends without a click.
                if (_dragging) {
                    if (dragReceiver) {
                        PointerEventData data{event.position, _pressPosition, event.pointerId, _pressed.get(),
                                              event.position - _lastDragPosition};
                        _lastDragPosition = event.position;
                        DeliverHook(dragReceiver, Hook::Drag, data);
                        stale = true;
                    }
                } else if (Button* button = _pressedButton.get()) {
                    // Before a drag starts, the button follows whether the pointer is still over
                    // the pressed object, so sliding off and back is reflected.
                    button->SetPointerInside(receiverAt(event.position) == _pressed.get());
                }
                break;
            }
            case InputEvent::Kind::PointerDown: {
                GameObject* receiver = receiverAt(event.position);
                _down = true;
                _pressed = receiver;
                _pressedButton = receiver ? receiver->GetComponent<Button>() : nullptr;
                _pressPosition = event.position;
                // Relies on `hit` as receiverAt left it above, so the lookup must come first.
                _dragReceiver = DragReceiverFor(hit);
                _dragging = false;
                PointerEventData data{event.position, event.position, event.pointerId, receiver, {}};
                DeliverHook(receiver, Hook::Down, data);
                DeliverHook(_dragReceiver.get(), Hook::PotentialDrag, data);
                stale = stale || receiver != nullptr || _dragReceiver;
                break;
            }
            case InputEvent::Kind::PointerUp: {
                if (!_down) break;
                GameObject* receiver = receiverAt(event.position);
                GameObject* pressed = _pressed.get();
                GameObject* dragReceiver = _dragReceiver.get();
                bool dragged = _dragging;
                // The state is copied to locals and cleared before any hook runs, so pressed() is
                // already null inside the up, click and end-drag hooks.
                _down = false;
                _dragging = false;
                _pressed.Reset();
                _pressedButton.Reset();
                _dragReceiver.Reset();
                PointerEventData data{event.position, _pressPosition, event.pointerId, pressed, {}};
                DeliverHook(pressed, Hook::Up, data);
                if (pressed && receiver == pressed && !dragged) DeliverHook(pressed, Hook::Click, data);
                if (dragged && dragReceiver) {
                    // A release away from the last move gets a closing OnDrag for the rest of the
                    // way, so that the deltas add up to the full distance. With the last drag at
                    // (130, 100) and the release at (135, 100), that delta is (5, 0).
                    if (event.position != _lastDragPosition) {
                        // Changed on a copy, so OnEndDrag still receives a zero delta.
                        PointerEventData last = data;
                        last.delta = event.position - _lastDragPosition;
                        DeliverHook(dragReceiver, Hook::Drag, last);
                    }
                    DeliverHook(dragReceiver, Hook::EndDrag, data);
                }
                stale = stale || pressed != nullptr || dragReceiver != nullptr;
                break;
            }
        }
    }
}

}  // namespace tarn
