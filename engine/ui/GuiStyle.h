#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/TextAnchor.h"

namespace tarn {

// How an immediate-mode label looks (content record "GuiStyle"). Sizes are screen pixels.
struct GuiStyle {
    int fontSize = 14;
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wordWrap = false;

    TextStyle ToTextStyle() const;
};

}  // namespace tarn
