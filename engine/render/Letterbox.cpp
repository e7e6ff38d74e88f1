/*
 * Computes the scale and offset that fit one rectangle inside another, then uses them to convert
 * between the two spaces. Fit must run first, since the conversions read the scale, offset and
 * logical size it stores.
 */
#include "engine/render/Letterbox.h"

#include <cmath>

namespace tarn {

Letterbox Letterbox::Fit(Vector2 logicalSize, Vector2 targetSize) {
    Letterbox box;
    box.logicalSize = logicalSize;
    box.targetSize = targetSize;
    // With no usable area the scale stays 1, so ToLogical does not divide by zero.
    if (logicalSize.x <= 0 || logicalSize.y <= 0 || targetSize.x <= 0 || targetSize.y <= 0) return box;
    // The smaller ratio wins so both sides fit: 1080x2400 in 1920x1080 gives min(1.78, 0.45) =
    // 0.45, content 486x1080 and an offset of (717, 0).
    box.scale = std::min(targetSize.x / logicalSize.x, targetSize.y / logicalSize.y);
    Vector2 content = logicalSize * box.scale;
    box.offset = {std::floor((targetSize.x - content.x) / 2), std::floor((targetSize.y - content.y) / 2)};
    return box;
}

Rect Letterbox::ToTarget(const Rect& logical) const {
    Vector2 topLeft = ToTarget(Vector2{logical.x, logical.y});
    return {topLeft.x, topLeft.y, logical.width * scale, logical.height * scale};
}

bool Letterbox::ContainsTarget(Vector2 target) const {
    Vector2 logical = ToLogical(target);
    // The right and bottom edges are excluded, as with pixel indices.
    return logical.x >= 0 && logical.y >= 0 && logical.x < logicalSize.x && logical.y < logicalSize.y;
}

}  // namespace tarn
