#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"

namespace tarn {

class Button;
class Canvas;
class GameObject;
class HorizontalLayoutGroup;
class RenderBackend;
class Runtime;

// The UI of one runtime, in three frame phases:
//   Input   this frame's pointer events from the Input service go to the UI (PointerDispatcher);
//   Layout  root canvases take the screen's size, layout groups arrange their children (outer
//           groups before inner ones), buttons refresh their tint; then every active rectangle
//           whose size changed since it was last announced (or that was activated since) is
//           announced to its object's enabled components through OnRectTransformDimensionsChange,
//           in hierarchy order. Announcements that change sizes again lead to another round, up
//           to kMaxLayoutRounds;
//   Draw    with a RenderBackend service (install it as runtime.SetService<RenderBackend>(...)),
//           world sprites and canvases are drawn (UiDrawList, UiRenderer), then the overlays
//           (what the platform shows over the game, such as ads), in the same frame.
// Installed on first use by any UI component, so a runtime with UI always lays it out.
class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Of(Runtime& runtime);

    void DispatchInput();
    void RunLayout();
    // Through the runtime's RenderBackend service; nothing without one.
    void Draw();
    void Draw(RenderBackend& backend);

    // Draws over the UI in every frame the UI is drawn, in the order added. Returns an id for
    // RemoveOverlay.
    using Overlay = std::function<void(RenderBackend&)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // The object a press at this screen point (y up) would hit, by the current state of the UI.
    GameObject* Raycast(Vector2 screenPoint);
    // The receiver of a press at this point: the hit, or the button it belongs to.
    GameObject* ReceiverAt(Vector2 screenPoint) { return PointerDispatcher::ReceiverFor(Raycast(screenPoint)); }
    // As built by the last draw, raycast or pointer dispatch.
    const UiDrawList& drawList() const { return _list; }

    static constexpr int kMaxLayoutRounds = 8;

    // The layout pass visits the canvases, layout groups and buttons that are enabled; they enlist
    // themselves when enabled and leave when disabled.
    void Enlist(Canvas& canvas) { _canvases.push_back(&canvas); }
    void Delist(Canvas& canvas) { std::erase(_canvases, &canvas); }
    void Enlist(HorizontalLayoutGroup& group) { _layoutGroups.push_back(&group); }
    void Delist(HorizontalLayoutGroup& group) { std::erase(_layoutGroups, &group); }
    void Enlist(Button& button) { _buttons.push_back(&button); }
    void Delist(Button& button) { std::erase(_buttons, &button); }

private:
    void Place();
    void CollectAnnouncements(GameObject& object, std::vector<Ref<GameObject>>& out);

    Runtime& _runtime;
    std::shared_ptr<UiSystem*> _token;
    UiDrawList _list;
    PointerDispatcher _pointer;
    UiRenderer _renderer;
    bool _warnedUnsettled = false;
    std::vector<Canvas*> _canvases;
    std::vector<HorizontalLayoutGroup*> _layoutGroups;
    std::vector<std::pair<int, std::size_t>> _layoutOrder;  // Place's scratch: (depth, index in _layoutGroups)
    std::vector<Button*> _buttons;
    std::vector<std::pair<int, Overlay>> _overlays;
    int _nextOverlayId = 1;
};

}  // namespace tarn
