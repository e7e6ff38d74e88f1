/*
 * Builds a skeleton with its animation state from shared data, moves both forward in time and
 * draws the result as textured quads. A step runs in a fixed order: the state takes the time,
 * writes its pose into the skeleton, and the skeleton then derives its world transforms, which the
 * quads depend on.
 */
#include "engine/skeleton/SkeletonPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/TextureLibrary.h"

namespace tarn {

namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

bool IsSvg(const std::string& path) {
    // Without this check size() - 4 would wrap around for a shorter path and substr would throw.
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".svg";
}

}  // namespace

void SkeletonPlayer::Build(const std::shared_ptr<const SkeletonData>& data, const std::string& skin,
                           const std::string& animation, bool loop, const std::string& owner) {
    // The old state goes first: its entries end before the skeleton they posed.
    _state.reset();
    _skeleton.reset();
    if (!data) return;
    _skeleton = std::make_unique<Skeleton>(data);
    if (!skin.empty() && skin != "default" && !_skeleton->SetSkin(skin)) {
        Log::Warning("skeleton of '" + owner + "' has no skin '" + skin + "'; it keeps the default skin");
    }
    _skeleton->SetSlotsToSetupPose();
    _state = std::make_unique<AnimationState>(data);
    // Applying the state before any time has passed gives the skeleton the animation's pose at
    // time 0, so a Draw that comes before the first Advance already shows it.
    if (!animation.empty()) _state->SetAnimation(0, animation, loop);
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
}

void SkeletonPlayer::Clear() {
    _state.reset();
    _skeleton.reset();
}

void SkeletonPlayer::Advance(float delta) {
    // The state is made after the skeleton and reset before it, so a state implies a skeleton to
    // pose.
    if (!_state) return;
    _state->Update(delta);
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
}

void SkeletonPlayer::Draw(const GraphicDrawContext& context, float unitScale, Color tint) {
    if (!_skeleton || tint.a <= 0) return;
    _skeleton->ComputeQuads(_quads);
    for (const SkeletonQuad& quad : _quads) {
        Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            Vector3 local{quad.positions[i].x * unitScale, quad.positions[i].y * unitScale, 0};
            vertices[i] = {context.frameFromLocal.MultiplyPoint(local).xy(), quad.uvs[i], quad.color * tint};
        }
        const RegionAttachment& attachment = *quad.attachment;
        PixelSize raster;
        if (IsSvg(attachment.image)) {
            // Rasterised for the size it lands at, in the same coarse steps as other pictures.
            Vector2 drawn{(vertices[1].position - vertices[0].position).Length(),
                          (vertices[3].position - vertices[0].position).Length()};
            // Rounded to whole pixels but at least 1, so a width of 0.4 gives 1 rather than an
            // empty image. The drawn size above is measured along two edges of the transformed
            // quad, so rotation does not change it.
            PixelSize native{std::max(1, static_cast<int>(std::lround(attachment.width))),
                             std::max(1, static_cast<int>(std::lround(attachment.height)))};
            raster = TextureLibrary::RasterSizeFor(native, drawn);
        }
        TextureHandle texture = context.backend.LoadTexture(attachment.imageFile.string(), raster);
        // An image without a valid texture costs only its own quad; the remaining slots are still
        // drawn.
        if (!texture.IsValid()) continue;
        context.backend.DrawTriangles(texture, vertices, kQuadIndices);
    }
}

}  // namespace tarn
