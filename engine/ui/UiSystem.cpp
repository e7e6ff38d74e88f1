#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HierarchyWalk.h"
#include "engine/ui/Gui.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureLibrary.h"

namespace tarn {

UiSystem::UiSystem(Runtime& runtime) : _runtime(runtime), _token(std::make_shared<UiSystem*>(this)) {
    // The handlers outlive a replaced system as no-ops: nothing is removed from the destructor,
    // which may run while the runtime is already tearing its handler list down.
    std::weak_ptr<UiSystem*> weak = _token;
    runtime.AddPhaseHandler(FramePhase::Input, [weak] {
        if (auto self = weak.lock()) (*self)->DispatchInput();
    });
    runtime.AddPhaseHandler(FramePhase::Layout, [weak] {
        if (auto self = weak.lock()) (*self)->RunLayout();
    });
    runtime.AddPhaseHandler(FramePhase::Draw, [weak] {
        if (auto self = weak.lock()) (*self)->Draw();
    });
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Runtime& runtime) {
    if (UiSystem* system = runtime.GetService<UiSystem>()) return *system;
    return runtime.SetService(std::make_unique<UiSystem>(runtime));
}

void UiSystem::DispatchInput() {
    Input* input = _runtime.GetService<Input>();
    if (!input) return;
    input->Advance();
    if (input->frameEvents().empty()) return;
    _pointer.Dispatch(_runtime, input->frameEvents(), _list);
}

void UiSystem::Place() {
    for (Canvas* canvas : _canvases) canvas->ApplyScreen();
    // Outer groups first: they may size the rectangles an inner group lays out in.
    // Depth, then registration order: a plain sort on both keeps the order stable without the
    // buffer a stable sort takes, and the list keeps its capacity from frame to frame.
    _layoutOrder.clear();
    for (std::size_t i = 0; i < _layoutGroups.size(); ++i) {
        int depth = 0;
        for (const GameObject* at = _layoutGroups[i]->gameObject().parent(); at; at = at->parent()) ++depth;
        _layoutOrder.push_back({depth, i});
    }
    std::sort(_layoutOrder.begin(), _layoutOrder.end());
    for (const auto& [depth, index] : _layoutOrder) {
        if (index < _layoutGroups.size()) _layoutGroups[index]->SetLayoutHorizontal();
    }
    for (Button* button : _buttons) button->RefreshTint();
}

void UiSystem::CollectAnnouncements(GameObject& object, std::vector<Ref<GameObject>>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* rect = dynamic_cast<RectTransform*>(&object.transform()); rect && rect->TakeDimensionsChange()) {
        out.emplace_back(&object);
    }
    for (std::size_t i = 0; i < object.children().size(); ++i) CollectAnnouncements(*object.children()[i], out);
}

void UiSystem::RunLayout() {
    std::vector<Ref<GameObject>> changed;
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        Place();
        changed.clear();
        ForEachRootObject(_runtime, [&](GameObject& root) { CollectAnnouncements(root, changed); });
        if (changed.empty()) return;
        for (const Ref<GameObject>& ref : changed) {
            GameObject* object = ref.get();
            if (!object || !object->activeInHierarchy()) continue;
            std::vector<Ref<Component>> receivers;
            for (const auto& component : object->components()) receivers.emplace_back(component.get());
            for (const Ref<Component>& receiver : receivers) {
                Component* component = receiver.get();
                if (!component || !component->isActiveAndEnabled()) continue;
                try {
                    component->OnRectTransformDimensionsChange();
                } catch (const std::exception& error) {
                    Log::Error("exception in OnRectTransformDimensionsChange of '" + component->name() + "': " + error.what());
                } catch (...) {
                    Log::Error("exception in OnRectTransformDimensionsChange of '" + component->name() + "'");
                }
            }
        }
    }
    if (!_warnedUnsettled) {
        _warnedUnsettled = true;
        Log::Warning("UI layout did not settle in " + std::to_string(kMaxLayoutRounds) +
                     " rounds: size-change handlers keep changing sizes (first: '" +
                     (changed.empty() || !changed.front() ? std::string("?") : changed.front()->name()) + "')");
    }
}

void UiSystem::Draw() {
    if (RenderBackend* backend = _runtime.GetService<RenderBackend>()) Draw(*backend);
}

void UiSystem::Draw(RenderBackend& backend) {
    _list.Build(_runtime);
    Camera* camera = Camera::main(_runtime);
    const Color clear = camera ? camera->backgroundColor() : Color::Black();
    // Labels and overlays draw into the UI's frame (overlays such as ads over the UI, labels over
    // everything: a frame counter under a banner could not be read), so it is begun here when no
    // one else began it.
    Gui* gui = _runtime.GetService<Gui>();
    const bool hasLabels = gui && !gui->LabelsToDraw().empty();
    const bool ownFrame = (!_overlays.empty() || hasLabels) && !backend.InFrame();
    if (ownFrame) {
        const Vector2 size = _list.frameSize();
        backend.BeginFrame(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), clear);
    }
    _renderer.Draw(backend, TextureLibrary::Of(_runtime), _list, clear);
    // A copy: an overlay may add or remove overlays.
    const auto overlays = _overlays;
    for (const auto& [id, overlay] : overlays) {
        try {
            overlay(backend);
        } catch (const std::exception& error) {
            Log::Error(std::string("exception in a UI overlay: ") + error.what());
        }
    }
    if (hasLabels) gui->Draw(backend);
    if (ownFrame) backend.EndFrame();
}

int UiSystem::AddOverlay(Overlay overlay) {
    const int id = _nextOverlayId++;
    _overlays.emplace_back(id, std::move(overlay));
    return id;
}

void UiSystem::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const auto& entry) { return entry.first == id; });
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) {
    _list.Build(_runtime);
    return PointerDispatcher::Raycast(_list, screenPoint);
}

}  // namespace tarn
