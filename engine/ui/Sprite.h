#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

// Nine-slice borders in picture pixels: the corners keep their size, the edges stretch one way,
// the centre both ways. All zero: the picture stretches whole.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// A picture as an asset: the content path of its PNG or SVG file ("art/icons/icon_key.svg"), its
// nine-slice borders, and for world sprites how many pixels make one world unit and where its
// pivot is (0..1 of the picture, y up).
//   {"kind": "asset", "type": "Sprite", "fields": {"_texture": "art/ui/button_primary.svg",
//    "_border": {"left": 56, "top": 58, "right": 56, "bottom": 62}}}
class Sprite : public DataAsset {
    TARN_REFLECTABLE;

public:
    Sprite() = default;
    explicit Sprite(std::string texturePath) : _texture(std::move(texturePath)) {}

    const std::string& texturePath() const { return _texture; }
    void SetTexturePath(std::string path) { _texture = std::move(path); }
    const SpriteBorder& border() const { return _border; }
    void SetBorder(SpriteBorder border) { _border = border; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float pixels) { _pixelsPerUnit = pixels; }
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }

private:
    std::string _texture;
    SpriteBorder _border;
    float _pixelsPerUnit = 100;
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace tarn
