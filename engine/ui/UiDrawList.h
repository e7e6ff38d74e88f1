#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

class Graphic;
class Runtime;
class WorldRenderer;

// One thing to draw: a world renderer (sprite, skeleton) or a UI graphic, with the mapping of its local units to frame
// pixels and what the canvas groups and masks above it make of it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    WorldRenderer* sprite = nullptr;
    Matrix4x4 frameFromLocal;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

// Everything visible in the runtime's scenes in drawing order: the world sprites through the main
// camera (by sortingOrder, then hierarchy order; none without a main camera), then each root
// canvas (by sortingOrder, then hierarchy order) depth-first, an object's graphics in component
// order before its children, children in sibling order. The pointer tests the same list from the
// end, so what is drawn last is hit first.
class UiDrawList {
public:
    void Build(Runtime& runtime);
    const std::vector<UiDrawItem>& items() const { return _items; }
    Vector2 frameSize() const { return _frameSize; }

private:
    std::vector<UiDrawItem> _items;
    Vector2 _frameSize;
};

}  // namespace tarn
