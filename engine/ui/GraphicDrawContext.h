#pragma once

#include "engine/core/Math.h"

namespace tarn {

class RenderBackend;
class TextureLibrary;

// What a UI graphic or a world sprite is drawn with: the backend, the pictures, the mapping of
// its local units to frame pixels, and the alpha of the canvas groups above it.
struct GraphicDrawContext {
    RenderBackend& backend;
    TextureLibrary& textures;
    Matrix4x4 frameFromLocal;
    float alpha = 1;
};

}  // namespace tarn
