#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/RenderTypes.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace tarn {

enum class FillMethod { None, Horizontal, Radial360 };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::FillMethod, {"None", tarn::FillMethod::None}, {"Horizontal", tarn::FillMethod::Horizontal},
                  {"Radial360", tarn::FillMethod::Radial360})

namespace tarn {

// A picture in a UI rectangle (content type "Image"; the C++ name keeps clear of the render
// layer's pixel Image). The picture comes from a Sprite asset, or else from a content path
// (`_spritePath`); with neither it is a plain rectangle of its colour.
//
// fillMethod None draws the whole picture, nine-sliced when there are borders (the image's own,
// else the sprite's; in picture pixels, one pixel per canvas unit, shrunk together when the
// rectangle is smaller than they are). Horizontal shows the share fillAmount from the left
// (fillOrigin 0) or the right (1). Radial360 sweeps the share around the centre from the bottom,
// right, top or left edge (fillOrigin 0..3), clockwise unless fillClockwise is off.
// preserveAspect fits the picture inside the rectangle at its own proportions, about the pivot.
class UiImage : public Graphic {
    TARN_REFLECTABLE;

public:
    Sprite* sprite() const { return _sprite.get(); }
    // Either source replaces the other.
    void SetSprite(Sprite* sprite);
    const std::string& spritePath() const { return _spritePath; }
    void SetSpritePath(std::string path);
    // The content path drawn: the sprite's texture, else the image's own path.
    const std::string& texturePath() const;

    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    const SpriteBorder& border() const { return _border; }
    void SetBorder(SpriteBorder border) { _border = border; }

    // The picture's pixel size (empty without a readable picture).
    PixelSize nativeSize() const;
    // Sizes the rectangle to the picture's pixels (one per unit), with its anchors drawn together
    // at anchorMin. Without a readable picture nothing changes.
    void SetNativeSize();

    void Draw(const GraphicDrawContext& context) override;
    Vector2 PreferredSize() const override;

private:
    SpriteBorder EffectiveBorder() const;
    void DrawSliced(const GraphicDrawContext& context, const Rect& rect, Color color);

    Ref<Sprite> _sprite;
    std::string _spritePath;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    SpriteBorder _border;
};

}  // namespace tarn
