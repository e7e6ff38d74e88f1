#include "engine/ui/PointerDispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace tarn {

namespace {

enum class Hook { Down, Up, Click };

void Call(Component& component, Hook hook, const PointerEventData& data) {
    const char* names[] = {"OnPointerDown", "OnPointerUp", "OnPointerClick"};
    try {
        switch (hook) {
            case Hook::Down: component.OnPointerDown(data); break;
            case Hook::Up: component.OnPointerUp(data); break;
            case Hook::Click: component.OnPointerClick(data); break;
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
        Component* component = target.get();
        if (component && component->isActiveAndEnabled()) Call(*component, hook, data);
    }
}

}  // namespace

GameObject* PointerDispatcher::Raycast(const UiDrawList& list, Vector2 screenPoint) {
    Vector2 frame{screenPoint.x, list.frameSize().y - screenPoint.y};
    const auto& items = list.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* graphic = it->graphic;
        if (!graphic || !it->blocksRaycasts || !graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
        if (it->clipped && !it->clip.Contains(frame)) continue;
        Vector3 local = it->frameFromLocal.Inverse().MultiplyPoint({frame.x, frame.y, 0});
        if (graphic->HitTest({local.x, local.y})) return &graphic->gameObject();
    }
    return nullptr;
}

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
    auto receiverAt = [&](Vector2 position) {
        if (stale) list.Build(runtime);
        stale = false;
        return ReceiverFor(Raycast(list, position));
    };
    for (const InputEvent& event : events) {
        switch (event.kind) {
            case InputEvent::Kind::KeyDown: break;
            case InputEvent::Kind::PointerMove:
                if (_down) {
                    if (Button* button = _pressedButton.get()) button->SetPointerInside(receiverAt(event.position) == _pressed.get());
                }
                break;
            case InputEvent::Kind::PointerDown: {
                GameObject* receiver = receiverAt(event.position);
                _down = true;
                _pressed = receiver;
                _pressedButton = receiver ? receiver->GetComponent<Button>() : nullptr;
                _pressPosition = event.position;
                PointerEventData data{event.position, event.position, event.pointerId, receiver};
                DeliverHook(receiver, Hook::Down, data);
                stale = stale || receiver != nullptr;
                break;
            }
            case InputEvent::Kind::PointerUp: {
                if (!_down) break;
                GameObject* receiver = receiverAt(event.position);
                GameObject* pressed = _pressed.get();
                _down = false;
                _pressed.Reset();
                _pressedButton.Reset();
                PointerEventData data{event.position, _pressPosition, event.pointerId, pressed};
                DeliverHook(pressed, Hook::Up, data);
                if (pressed && receiver == pressed) DeliverHook(pressed, Hook::Click, data);
                stale = stale || pressed != nullptr;
                break;
            }
        }
    }
}

}  // namespace tarn
