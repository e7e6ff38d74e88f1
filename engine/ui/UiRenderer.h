#pragma once

#include "engine/core/Math.h"

namespace tarn {

class RenderBackend;
class TextureLibrary;
class UiDrawList;

// Draws a built UiDrawList in its order, switching the backend's clip rectangle for masked
// items. Inside a frame the backend already began it draws into that frame (so the app can draw
// more after the step); otherwise it begins a frame of the screen's size cleared to `clear` and
// ends it.
class UiRenderer {
public:
    void Draw(RenderBackend& backend, TextureLibrary& textures, const UiDrawList& list, Color clear);
};

}  // namespace tarn
