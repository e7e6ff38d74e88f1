/*
 * Draws a picture as a quad in the world, taking it either from a sprite asset or from a bare
 * path. The two sources are kept exclusive by the setters, and texturePath() settles which one
 * counts. Draw() builds on localBounds(), which asks the texture library for the native size, so a
 * picture that cannot be read gives empty bounds and nothing is drawn.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/render/RenderBackend.h"
#include "engine/ui/FrameQuad.h"
#include "engine/ui/PicturePath.h"
#include "engine/ui/TextureLibrary.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

void SpriteRenderer::SetSprite(Sprite* sprite) {
    _sprite = sprite;
    // Setting null leaves the path alone, so clearing the sprite does not lose a picture named by
    // path.
    if (sprite) _spritePath.clear();
}

void SpriteRenderer::SetSpritePath(std::string path) {
    _spritePath = std::move(path);
    if (!_spritePath.empty()) _sprite.Reset();
}

// The sprite wins when reflected data fills in both fields, since loading fields does not go
// through the setters.
const std::string& SpriteRenderer::texturePath() const {
    if (Sprite* sprite = _sprite.get()) return sprite->texturePath();
    return _spritePath;
}

// A 200x100 picture at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}: the pivot
// lands on the local origin.
Rect SpriteRenderer::localBounds() const {
    const std::string& path = texturePath();
    if (path.empty()) return {};
    PixelSize native = TextureLibrary::Of(runtime()).NativeSize(path);
    if (native.IsEmpty()) return {};
    Sprite* sprite = _sprite.get();
    // A zero or negative value falls back to 100, which also keeps the divisions below finite.
    float pixelsPerUnit = sprite && sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100;
    Vector2 pivot = sprite ? sprite->pivot() : Vector2{0.5f, 0.5f};
    float width = native.width / pixelsPerUnit, height = native.height / pixelsPerUnit;
    return {-pivot.x * width, -pivot.y * height, width, height};
}

void SpriteRenderer::Draw(const GraphicDrawContext& context) {
    Color color = _color;
    color.a *= context.alpha;
    if (color.a <= 0) return;
    Rect bounds = localBounds();
    if (bounds.IsEmpty()) return;
    FrameQuad quad = FrameQuad::Of(context.frameFromLocal, bounds);
    // The size on the frame is passed along so that an SVG is rasterised for it.
    TextureHandle texture = context.textures.Texture(context.backend, texturePath(), quad.PixelSize());
    if (!texture.IsValid()) return;
    // A flipped axis starts at 1 and runs by -1, so the same texels are read backwards while the
    // quad stays put.
    Rect uv{_flipX ? 1.0f : 0.0f, _flipY ? 1.0f : 0.0f, _flipX ? -1.0f : 1.0f, _flipY ? -1.0f : 1.0f};
    context.backend.DrawQuad(quad.Corners(), texture, uv, color);
}

void SpriteRenderer::Awake() { UiSystem::Of(runtime()); }

}  // namespace tarn

TARN_REFLECT(tarn::SpriteRenderer, "SpriteRenderer") {
    using tarn::SpriteRenderer;
    type.Describe("A picture in the world.")
        .Base<tarn::Component>()
        .Field("_sprite", &SpriteRenderer::_sprite)
        .Describe("the picture as a loaded sprite (or name the file with _spritePath)")
        .Field("_spritePath", &SpriteRenderer::_spritePath, tarn::PicturePathCodec())
        .Describe("the picture file, a PNG or SVG in the content folder")
        .Field("_color", &SpriteRenderer::_color)
        .Describe("a tint multiplied with the picture")
        .Field("_sortingOrder", &SpriteRenderer::_sortingOrder)
        .Describe("drawing order: higher is in front")
        .Field("_flipX", &SpriteRenderer::_flipX)
        .Describe("mirrors the picture left to right")
        .Field("_flipY", &SpriteRenderer::_flipY)
        .Describe("mirrors the picture top to bottom")
        .Operation("SetFlipX", &SpriteRenderer::SetFlipX)
        .Operation("SetSortingOrder", &SpriteRenderer::SetSortingOrder);
}
