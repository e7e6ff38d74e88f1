#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/skeleton/RegionAttachment.h"

namespace tarn {

// What to draw for one slot: the attachment's image (attachment->imageFile) stretched over four
// world-space corners, bottom-left, bottom-right, top-right, top-left, with their texture
// coordinates (v = 0 at the image's top row) and the tint (skeleton colour x slot colour).
struct SkeletonQuad {
    int slot = 0;
    const RegionAttachment* attachment = nullptr;
    std::array<Vector2, 4> positions{};
    std::array<Vector2, 4> uvs{};
    Color color;
};

}  // namespace tarn
