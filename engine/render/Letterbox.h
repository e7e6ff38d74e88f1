#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

// Maps a logical resolution (the game's fixed portrait frame, e.g. 1080x2400) into a target
// (a window or an offscreen surface) with one uniform scale, centred, with bars on the sides
// that do not fit. The offsets are whole pixels so bar edges stay sharp.
struct Letterbox {
    float scale = 1;
    Vector2 offset;
    Vector2 logicalSize;
    Vector2 targetSize;

    static Letterbox Fit(Vector2 logicalSize, Vector2 targetSize);

    Vector2 ToTarget(Vector2 logical) const { return logical * scale + offset; }
    Vector2 ToLogical(Vector2 target) const { return (target - offset) / scale; }
    Rect ToTarget(const Rect& logical) const;
    // The part of the target the logical frame covers, in target pixels.
    Rect ContentRect() const { return ToTarget(Rect{0, 0, logicalSize.x, logicalSize.y}); }
    // False for a target point on a bar.
    bool ContainsTarget(Vector2 target) const;
};

}  // namespace tarn
