/*
 * Turns a posed skeleton into one backend draw call per quad, finding each texture in a cache
 * keyed by path and raster size. Draw refills one quad list and Texture one key string, both
 * members, so calls on the same drawer must not overlap.
 */
#include "engine/skeleton/SkeletonDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tarn {

namespace {

// SkeletonQuad corners run bottom-left, bottom-right, top-right, top-left.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

bool IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

}  // namespace

void SkeletonDrawer::SetRasterScale(float factor) {
    // NaN compares false with both bounds, so it is replaced before the clamp.
    _rasterScale = std::clamp(std::isfinite(factor) ? factor : 1.0f, 0.25f, 4.0f);
}

TextureHandle SkeletonDrawer::Texture(const RegionAttachment& attachment) {
    const std::string& path = attachment.imageFile.native();
    PixelSize raster;
    if (IsSvg(path)) {
        // Width 100 at factor 1.5 gives 150 pixels; a side rounding to 0 becomes 1.
        raster = {std::max(1, static_cast<int>(std::lround(attachment.width * _rasterScale))),
                  std::max(1, static_cast<int>(std::lround(attachment.height * _rasterScale)))};
    }
    // A reused key buffer keeps the per-frame lookups free of allocations.
    _key.assign(path);
    // Without separators, 1 by 23 and 12 by 3 would both end in 123.
    _key += '\n';
    _key += std::to_string(raster.width);
    _key += 'x';
    _key += std::to_string(raster.height);
    auto found = _textures.find(_key);
    if (found != _textures.end()) return found->second;
    TextureHandle texture = _backend.LoadTexture(path, raster);
    // Invalid handles are stored too, so a failed load isn't retried every frame.
    _textures.emplace(_key, texture);
    return texture;
}

void SkeletonDrawer::Draw(const Skeleton& skeleton, const SkeletonView& view) {
    skeleton.ComputeQuads(_quads);
    for (const SkeletonQuad& quad : _quads) {
        TextureHandle texture = Texture(*quad.attachment);
        if (!texture.IsValid()) continue;
        Vertex vertices[4];
        // Corner order stays fixed, so flipX reverses the triangles' winding.
        for (int i = 0; i < 4; ++i) vertices[i] = {view.ToFrame(quad.positions[i]), quad.uvs[i], quad.color};
        _backend.DrawTriangles(texture, vertices, kQuadIndices);
    }
}

}  // namespace tarn
