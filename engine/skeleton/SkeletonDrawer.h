#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonQuad.h"

namespace tarn {

// Where a skeleton lands in the frame. Skeleton world space has y up; frame pixels have their
// origin at the top left and y down. A world point p is drawn at
//   position + (p.x * scale, -p.y * scale)       or, with flipX,
//   position + (-p.x * scale, -p.y * scale)
// so `position` is the frame pixel of the world origin (the root, for a skeleton left at (0, 0))
// and `scale` is frame pixels per world unit. flipX mirrors the character about that pixel's
// column, to face the other way; draw order is kept.
struct SkeletonView {
    Vector2 position;
    float scale = 1;
    bool flipX = false;

    Vector2 ToFrame(Vector2 world) const {
        return {position.x + (flipX ? -world.x : world.x) * scale, position.y - world.y * scale};
    }
};

// Draws posed skeletons through one backend, one textured quad per visible slot in draw order,
// with the attachment's texture coordinates and the slot's tint. Each image is loaded once per
// drawer (cached by path and raster size); an image that fails to load is logged once by the
// backend and its slot draws nothing. Texture handles belong to the backend, so the backend
// must outlive the drawer.
class SkeletonDrawer {
public:
    explicit SkeletonDrawer(RenderBackend& backend) : _backend(backend) {}

    // Draws the skeleton as its last UpdateWorldTransform left it. Between the backend's
    // BeginFrame and EndFrame.
    void Draw(const Skeleton& skeleton, const SkeletonView& view);

    // SVG images are rasterised at their attachment's size times this factor (1 to begin with).
    // Set it near the view scale when drawing well above 1:1, so edges stay sharp; values are
    // kept within 0.25..4. Images already drawn at another factor are loaded again when next used.
    float RasterScale() const { return _rasterScale; }
    void SetRasterScale(float factor);

    // The texture of an attachment's image, loaded on first use.
    TextureHandle Texture(const RegionAttachment& attachment);
    int CachedTextureCount() const { return static_cast<int>(_textures.size()); }

private:
    RenderBackend& _backend;
    float _rasterScale = 1;
    std::unordered_map<std::string, TextureHandle> _textures;
    std::string _key;
    std::vector<SkeletonQuad> _quads;
};

}  // namespace tarn
