/*
 * Flattens the live object tree into one ordered list of things to draw. Build() first gathers
 * world renderers and topmost canvases from the roots, then sorts each group by sorting order.
 * World renderers are emitted through the camera's mapping, and each canvas is then walked
 * depth-first, passing transform, group state and clip down to its children. Items hold plain
 * pointers to components, so the list is usable only while those components live.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameQuad.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HierarchyWalk.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldRenderer.h"

namespace tarn {

namespace {

// Working state for one build: items refers to the output list, while the two vectors collect
// candidates that need sorting before they are emitted.
struct Walk {
    std::vector<UiDrawItem>& items;
    std::vector<WorldRenderer*> sprites;
    std::vector<Canvas*> canvases;

    void Gather(GameObject& object) {
        if (!object.activeInHierarchy()) return;
        Canvas* canvas = nullptr;
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (auto* sprite = dynamic_cast<WorldRenderer*>(component.get())) {
                sprites.push_back(sprite);
            } else if (!canvas) {
                // The first enabled canvas on the object counts; further ones on the same object
                // are ignored.
                canvas = dynamic_cast<Canvas*>(component.get());
            }
        }
        if (canvas) {
            canvases.push_back(canvas);
            // The search stops here, so a canvas nested below gets no pass or sorting of its own:
            // Visit() draws its graphics as part of this one. World renderers further down are not
            // collected either.
            return;
        }
        for (std::size_t i = 0; i < object.children().size(); ++i) Gather(*object.children()[i]);
    }

    // Groups and clip are passed by value, so what an object changes reaches itself and its
    // descendants but not its siblings.
    void Visit(GameObject& object, const Matrix4x4& frameFromLocal, CanvasGroupState groups, bool clipped, Rect clip) {
        // The transform (first) is none of these; graphics are by far the most common, so they are
        // tried first, and groups and masks of the object apply to its graphics too.
        const auto& components = object.components();
        // Marks where this object's items begin. They are completed after the loop, because a
        // group or mask may come later in the component list than the graphics it affects.
        std::size_t firstGraphicItem = items.size();
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component* component = components[i].get();
            if (auto* graphic = dynamic_cast<Graphic*>(component)) {
                if (!graphic->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.graphic = graphic;
                items.push_back(item);
            } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
                groups = group->Apply(groups);
            } else if (auto* mask = dynamic_cast<RectMask*>(component); mask && mask->enabled()) {
                if (RectTransform* rect = mask->rectTransform()) {
                    Rect bounds = FrameQuad::Of(frameFromLocal, rect->rect()).Bounds();
                    // Nested masks can only narrow the area: a clip spanning x 0 to 100 and a mask
                    // spanning 50 to 150 leave 50 to 100. The first mask has nothing to intersect
                    // with, which is what clipped records.
                    clip = clipped ? Rect::Intersect(clip, bounds) : bounds;
                    clipped = true;
                }
            }
        }
        for (std::size_t i = firstGraphicItem; i < items.size(); ++i) {
            UiDrawItem& item = items[i];
            item.frameFromLocal = frameFromLocal;
            item.alpha = groups.alpha;
            item.blocksRaycasts = groups.blocksRaycasts;
            item.clipped = clipped;
            item.clip = clip;
        }
        const auto& children = object.children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            GameObject& child = *children[i];
            if (!child.activeInHierarchy()) continue;
            const Transform& placed = child.transform();
            Matrix4x4 local = Matrix4x4::TRS(placed.localPosition(), placed.localRotation(), placed.localScale());
            // The parent's mapping stands on the left, so a point is placed by the child's own
            // transform first and then by its ancestors'.
            Visit(child, frameFromLocal * local, groups, clipped, clip);
        }
    }
};

}  // namespace

void UiDrawList::Build(Runtime& runtime) {
    _items.clear();
    _frameSize = Screen::Of(runtime).size();
    Walk walk{_items, {}, {}};
    ForEachRootObject(runtime, [&](GameObject& root) { walk.Gather(root); });

    // Generic, so it serves both pointer types. It is a strict comparison, and with the stable
    // sorts equal orders keep the hierarchy order in which they were gathered.
    auto bySortingOrder = [](const auto* a, const auto* b) { return a->sortingOrder() < b->sortingOrder(); };
    if (!walk.sprites.empty()) {
        Camera* camera = Camera::main(runtime);
        float units = camera ? camera->unitsPerPixel() : 0;
        // Without a main camera, or with a scale that is not positive, world renderers are left
        // out, and the divisions by units below are never reached.
        if (units > 0) {
            std::stable_sort(walk.sprites.begin(), walk.sprites.end(), bySortingOrder);
            Vector3 eye = camera->transform().position();
            // World units to frame pixels, with the eye at the frame's centre and y turned down.
            // At 0.01 units per pixel, an 800x600 frame and the eye at (1, 0), world point (1, 1)
            // lands at (400, 200): centred, 100 pixels above the middle.
            Matrix4x4 frameFromWorld;
            frameFromWorld.At(0, 0) = 1 / units;
            frameFromWorld.At(1, 1) = -1 / units;
            frameFromWorld.At(0, 3) = _frameSize.x / 2 - eye.x / units;
            frameFromWorld.At(1, 3) = _frameSize.y / 2 + eye.y / units;
            for (WorldRenderer* sprite : walk.sprites) {
                UiDrawItem item;
                item.sprite = sprite;
                item.frameFromLocal = frameFromWorld * sprite->transform().localToWorldMatrix();
                // Keeps world renderers from blocking raycasts, unlike the item's default.
                item.blocksRaycasts = false;
                _items.push_back(item);
            }
        }
    }

    std::stable_sort(walk.canvases.begin(), walk.canvases.end(), bySortingOrder);
    for (Canvas* canvas : walk.canvases) {
        // Canvas units to frame pixels: the canvas centre at the screen centre, y turned down.
        float scale = canvas->scaleFactor();
        // With scale 2 and an 800x600 frame, canvas point (10, 20) lands at (420, 260).
        Matrix4x4 frameFromCanvas;
        frameFromCanvas.At(0, 0) = scale;
        frameFromCanvas.At(1, 1) = -scale;
        frameFromCanvas.At(0, 3) = _frameSize.x / 2;
        frameFromCanvas.At(1, 3) = _frameSize.y / 2;
        // The canvas object's own transform is not applied: the mapping above takes its place, and
        // only its children add theirs. Each canvas starts with fresh group state and no clip.
        walk.Visit(canvas->gameObject(), frameFromCanvas, {}, false, {});
    }
}

}  // namespace tarn
