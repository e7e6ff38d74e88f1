/*
 * Takes a UI graphic to colorValue, at once or through a Launch handed to Run. The end colour is
 * settled first, so both paths use the same one.
 */
#include "Tarn_Animation/Tarn_Tween/TarnTweenGraphicColor.h"

#include "engine/ui/UiTweens.h"

namespace Tarn_Animation {

void TarnTweenGraphicColor::Play(std::function<void()> callback) {
    tarn::Graphic* shown = graphic.get();
    if (!shown) return;
    if (_followColorGraphic) {
        const tarn::Color own = shown->color();
        // The result is written back to the field because settle reads it later. A graphic at
        // (0.2, 0.4, 0.6, 1) with a colorValue of (1, 1, 1, 0) ends at (0.2, 0.4, 0.6, 0).
        colorValue = {own.r, own.g, own.b, colorValue.a};
    }
    if (PlaysAtOnce()) {
        shown->SetColor(colorValue);
        return;
    }
    Launch launch;
    launch.create = [shown, end = colorValue, duration = animDuration](tarn::TweenEngine& engine) {
        return tarn::ColorTo(engine, *shown, end, duration);
    };
    launch.unscaled = true;
    launch.settle = [this] {
        if (graphic) graphic->SetColor(colorValue);
    };
    Run(std::move(launch), std::move(callback));
}

}  // namespace Tarn_Animation

TARN_REFLECT(Tarn_Animation::TarnTweenGraphicColor, "TarnTweenGraphicColor") {
    using Tarn_Animation::TarnTweenGraphicColor;
    type.Base<Tarn_Animation::TarnTweenAnimation>()
        .Field("_followColorGraphic", &TarnTweenGraphicColor::_followColorGraphic)
        .Field("graphic", &TarnTweenGraphicColor::graphic)
        .Field("colorValue", &TarnTweenGraphicColor::colorValue);
}
