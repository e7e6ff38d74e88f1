#pragma once

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

// A local rectangle (y up) as it lands in the frame (y down): its four corners, and any point
// inside it by fractions u (left to right) and v (top to bottom). Rotation and scale come along,
// since the mapping is affine.
struct FrameQuad {
    Vector2 topLeft, topRight, bottomRight, bottomLeft;

    static FrameQuad Of(const Matrix4x4& frameFromLocal, const Rect& local) {
        auto map = [&](float x, float y) { return frameFromLocal.MultiplyPoint({x, y, 0}).xy(); };
        return {map(local.x, local.yMax()), map(local.xMax(), local.yMax()), map(local.xMax(), local.y),
                map(local.x, local.y)};
    }

    Vector2 At(float u, float v) const { return topLeft + (topRight - topLeft) * u + (bottomLeft - topLeft) * v; }
    Quad Part(float u0, float v0, float u1, float v1) const { return {At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)}; }
    Quad Corners() const { return {topLeft, topRight, bottomRight, bottomLeft}; }
    // Frame pixels along its top edge and down its left edge.
    Vector2 PixelSize() const { return {(topRight - topLeft).Length(), (bottomLeft - topLeft).Length()}; }
    Rect Bounds() const {
        float left = std::min({topLeft.x, topRight.x, bottomRight.x, bottomLeft.x});
        float right = std::max({topLeft.x, topRight.x, bottomRight.x, bottomLeft.x});
        float top = std::min({topLeft.y, topRight.y, bottomRight.y, bottomLeft.y});
        float bottom = std::max({topLeft.y, topRight.y, bottomRight.y, bottomLeft.y});
        return {left, top, right - left, bottom - top};
    }
};

}  // namespace tarn
