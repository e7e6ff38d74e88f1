/*
 * Takes a world sprite to _colorValue, at once or through a Launch handed to Run. The end colour
 * is fixed before the paths part, so both use the same one.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenSpriteRendererColor.h"

#include "engine/ui/UiTweens.h"

namespace Tarn_Animation {

void TarnTweenSpriteRendererColor::Play(std::function<void()> callback) {
    tarn::SpriteRenderer* sprite = _spriteRenderer.get();
    if (!sprite) return;
    if (_followColorGraphic) {
        const tarn::Color own = sprite->color();
        // Only the authored alpha survives: a red sprite (1, 0, 0, 1) with a _colorValue alpha of
        // 0.5 ends at (1, 0, 0, 0.5). The field itself is overwritten, which gives settle the same
        // colour.
        _colorValue = {own.r, own.g, own.b, _colorValue.a};
    }
    if (PlaysAtOnce()) {
        sprite->SetColor(_colorValue);
        return;
    }
    Launch launch;
    launch.create = [sprite, end = _colorValue, duration = animDuration](tarn::TweenEngine& engine) {
        return tarn::ColorTo(engine, *sprite, end, duration);
    };
    launch.unscaled = true;
    launch.settle = [this] {
        if (_spriteRenderer) _spriteRenderer->SetColor(_colorValue);
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenSpriteRendererColor, "TarnTweenSpriteRendererColor") {
    using Tarn_Animation::TarnTweenSpriteRendererColor;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("_followColorGraphic", &TarnTweenSpriteRendererColor::_followColorGraphic)
        .Field("_spriteRenderer", &TarnTweenSpriteRendererColor::_spriteRenderer)
        .Field("_colorValue", &TarnTweenSpriteRendererColor::_colorValue);
}
