#pragma once

#include "engine/core/Component.h"
#include "engine/ui/GraphicDrawContext.h"

namespace tarn {

// Something drawn in the world through the main camera, before the canvases: a sprite, a
// skeleton. Its draw context maps its transform's local units to frame pixels. Higher
// sortingOrder draws later (on top); equal orders keep hierarchy order.
class WorldRenderer : public Component {
public:
    virtual int sortingOrder() const = 0;
    virtual void Draw(const GraphicDrawContext& context) = 0;
};

}  // namespace tarn
