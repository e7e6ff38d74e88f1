/*
 * Turns an image's source, border and fill settings into backend draw calls. The path from
 * texturePath() leads the way: sizing and drawing both look up the picture's pixel size by it, and
 * an empty path means a plain coloured rectangle. Draw makes the early exits, then either hands
 * over to DrawSliced or builds one quad and fills it whole, by a horizontal share or as radial
 * triangles. The reflection block at the end publishes the fields and some setters to content by
 * name.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/render/RadialFill.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/FrameQuad.h"
#include "engine/ui/PicturePath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureLibrary.h"

namespace tarn {

namespace {

// Shrinks one side only, so the result never leaves the given rectangle, and the pivot shares out
// the space left over. A square picture in a 200 x 100 rectangle with pivot.x 0.5 becomes 100 wide
// and moves right by 50. Both heights are divisors, so neither may be zero.
Rect FitAspect(Rect rect, PixelSize native, Vector2 pivot) {
    float pictureRatio = static_cast<float>(native.width) / native.height;
    float rectRatio = rect.width / rect.height;
    if (pictureRatio > rectRatio) {
        float oldHeight = rect.height;
        rect.height = rect.width / pictureRatio;
        rect.y += (oldHeight - rect.height) * pivot.y;
    } else {
        float oldWidth = rect.width;
        rect.width = rect.height * pictureRatio;
        rect.x += (oldWidth - rect.width) * pivot.x;
    }
    return rect;
}

}  // namespace

void UiImage::SetSprite(Sprite* sprite) {
    _sprite = sprite;
    // Null only drops the sprite: a path that is set stays and becomes the source.
    if (sprite) _spritePath.clear();
}

void UiImage::SetSpritePath(std::string path) {
    _spritePath = std::move(path);
    // An empty path likewise leaves the sprite in place.
    if (!_spritePath.empty()) _sprite.Reset();
}

const std::string& UiImage::texturePath() const {
    // The sprite wins when both sources are set, which content can do because both fields are
    // published. The result is a reference, so don't hold it across a change of source.
    if (Sprite* sprite = _sprite.get()) return sprite->texturePath();
    return _spritePath;
}

SpriteBorder UiImage::EffectiveBorder() const {
    // The image's own border replaces the sprite's as a whole, not side by side: with only the
    // left side set here, the sprite's other three sides are ignored.
    if (!_border.IsZero()) return _border;
    if (Sprite* sprite = _sprite.get()) return sprite->border();
    return {};
}

PixelSize UiImage::nativeSize() const {
    const std::string& path = texturePath();
    if (path.empty()) return {};
    return TextureLibrary::Of(runtime()).NativeSize(path);
}

void UiImage::SetNativeSize() {
    PixelSize native = nativeSize();
    RectTransform* rect = rectTransform();
    if (native.IsEmpty() || !rect) return;
    // With both anchors on one point the size delta is the full size; apart, the parent's span
    // between them would add to it.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({static_cast<float>(native.width), static_cast<float>(native.height)});
}

Vector2 UiImage::PreferredSize() const {
    PixelSize native = nativeSize();
    return {static_cast<float>(native.width), static_cast<float>(native.height)};
}

void UiImage::Draw(const GraphicDrawContext& context) {
    RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform) return;
    Rect rect = rectTransform->rect();
    // The width and height are divisors in FitAspect and DrawSliced, so they must be positive from
    // here on.
    if (rect.width <= 0 || rect.height <= 0) return;
    Color color = DrawColor(context);
    if (color.a <= 0) return;
    const std::string& path = texturePath();
    PixelSize native;
    if (!path.empty()) {
        native = context.textures.NativeSize(path);
        // A picture that cannot be read was reported by the library; nothing stands in for it.
        if (native.IsEmpty()) return;
    }
    // Slicing is for the whole picture only: the other fill methods stretch it and ignore borders.
    // This branch returns before the aspect step, so a sliced image fills its rectangle even with
    // _preserveAspect on.
    if (_fillMethod == FillMethod::None && !path.empty() && !EffectiveBorder().IsZero()) {
        DrawSliced(context, rect, color);
        return;
    }
    if (_preserveAspect && !native.IsEmpty()) rect = FitAspect(rect, native, rectTransform->pivot());
    FrameQuad quad = FrameQuad::Of(context.frameFromLocal, rect);
    RenderBackend& backend = context.backend;
    TextureHandle texture;
    if (!path.empty()) {
        // The size asked for is that of the full quad after any aspect fit, even when only a share
        // of it is drawn.
        texture = context.textures.Texture(backend, path, quad.PixelSize());
        if (!texture.IsValid()) return;
    }
    // The same shares cut the quad and the texture, so a partial fill crops the picture instead of
    // squeezing it. A fill of 0.25 from the right draws from u 0.75 to 1 with a texture width of
    // 0.25.
    auto drawPart = [&](float u0, float v0, float u1, float v1) {
        Quad corners = quad.Part(u0, v0, u1, v1);
        if (texture.IsValid()) {
            backend.DrawQuad(corners, texture, Rect{u0, v0, u1 - u0, v1 - v0}, color);
        } else {
            backend.DrawQuad(corners, color);
        }
    };
    switch (_fillMethod) {
        case FillMethod::None: drawPart(0, 0, 1, 1); break;
        case FillMethod::Horizontal:
            if (_fillAmount <= 0) return;
            // Any origin other than 1 fills from the left.
            if (_fillOrigin == 1) {
                drawPart(1 - _fillAmount, 0, 1, 1);
            } else {
                drawPart(0, 0, _fillAmount, 1);
            }
            break;
        case FillMethod::Radial360: {
            // SetFillOrigin stores any integer, so it is clamped before the cast: 7 becomes 3 and
            // -1 becomes 0.
            auto origin = static_cast<RadialOrigin>(std::clamp(_fillOrigin, 0, 3));
            // The sweep is built in the unit square and then mapped into the frame, so its angles
            // stretch along with a rectangle that is not square.
            std::vector<Vertex> vertices = BuildRadialFill({0, 0, 1, 1}, {0, 0, 1, 1}, _fillAmount, origin, _fillClockwise, color);
            if (vertices.empty()) return;
            for (Vertex& vertex : vertices) vertex.position = quad.At(vertex.position.x, vertex.position.y);
            if (texture.IsValid()) {
                backend.DrawTriangles(texture, vertices);
            } else {
                backend.DrawTriangles(vertices);
            }
            break;
        }
    }
}

// Relies on Draw having checked that the path is set, the picture readable and the rectangle's
// sides positive.
void UiImage::DrawSliced(const GraphicDrawContext& context, const Rect& rect, Color color) {
    const std::string& path = texturePath();
    PixelSize native = context.textures.NativeSize(path);
    SpriteBorder border = EffectiveBorder();
    float across = border.left + border.right, down = border.top + border.bottom;
    // Each axis shrinks by itself. Borders of 40 and 40 on a width of 40 give 0.5, so both corners
    // are 20 wide and u becomes 0, 0.5, 0.5, 1, with no middle left.
    float shrinkX = across > rect.width ? rect.width / across : 1;
    float shrinkY = down > rect.height ? rect.height / down : 1;
    const float u[4] = {0, border.left * shrinkX / rect.width, 1 - border.right * shrinkX / rect.width, 1};
    const float v[4] = {0, border.top * shrinkY / rect.height, 1 - border.bottom * shrinkY / rect.height, 1};
    // Texture cuts use the unshrunk borders, so a squeezed corner still shows all of its part of
    // the picture.
    const float tu[4] = {0, border.left / native.width, 1 - border.right / native.width, 1};
    const float tv[4] = {0, border.top / native.height, 1 - border.bottom / native.height, 1};

    FrameQuad quad = FrameQuad::Of(context.frameFromLocal, rect);
    Vector2 pixels = quad.PixelSize();
    // Rasterised for the corners' scale, so they stay sharp however far the middle stretches.
    float scale = std::max(pixels.x / rect.width, pixels.y / rect.height);
    // Squeezed borders need fewer pixels: a native width of 100 at scale 2 and shrinkX 0.5 asks
    // for 100, not 200.
    TextureHandle texture = context.textures.Texture(
        context.backend, path, {native.width * std::min(scale, shrinkX * scale), native.height * std::min(scale, shrinkY * scale)});
    if (!texture.IsValid()) return;
    // One mesh over a 4 x 4 grid of corners. All upper-right halves of the cells come first, then
    // all lower-left halves: no two triangles in a row make a rectangle, which a software
    // renderer would blit as a rounded rectangle, leaving hairline gaps between the cells.
    Vertex corners[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            corners[row * 4 + column] = {quad.At(u[column], v[row]), {tu[column], tv[row]}, color};
        }
    }
    // Room for nine cells of two triangles with three indices each.
    int indices[54];
    int count = 0;
    for (int half = 0; half < 2; ++half) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Drops cells without area, as a zero border or a squeezed-out middle makes them,
                // so count can end below 54.
                if (u[column + 1] <= u[column] || v[row + 1] <= v[row]) continue;
                int topLeft = row * 4 + column, topRight = topLeft + 1, bottomLeft = topLeft + 4, bottomRight = topLeft + 5;
                const int upper[3] = {topLeft, topRight, bottomRight}, lower[3] = {topLeft, bottomRight, bottomLeft};
                for (int k = 0; k < 3; ++k) indices[count++] = half == 0 ? upper[k] : lower[k];
            }
        }
    }
    // The span stops at count, because the indices past it were never set.
    context.backend.DrawTriangles(texture, corners, std::span<const int>(indices, count));
}

}  // namespace tarn

TARN_REFLECT(tarn::UiImage, "Image") {
    using tarn::UiImage;
    type.Describe("A picture on the screen's canvas.")
        .Base<tarn::Graphic>()
        .Field("_sprite", &UiImage::_sprite)
        .Field("_spritePath", &UiImage::_spritePath, tarn::PicturePathCodec())
        .Describe("the picture file, a PNG or SVG in the content folder")
        .Field("_fillMethod", &UiImage::_fillMethod)
        .Field("_fillAmount", &UiImage::_fillAmount)
        .Describe("how much of the picture is drawn, from 0 to 1")
        .Field("_fillOrigin", &UiImage::_fillOrigin)
        .Field("_fillClockwise", &UiImage::_fillClockwise)
        .Field("_preserveAspect", &UiImage::_preserveAspect)
        .Describe("keeps the picture's proportions inside its rectangle")
        .Field("_border", &UiImage::_border)
        .Operation("SetFillAmount", &UiImage::SetFillAmount)
        .Operation("SetNativeSize", &UiImage::SetNativeSize)
        .Operation("SetSpritePath", &UiImage::SetSpritePath)
        .Describe("shows another picture file")
        .Operation("SetSprite", &UiImage::SetSprite)
        .Operation("SetPreserveAspect", &UiImage::SetPreserveAspect);
}
