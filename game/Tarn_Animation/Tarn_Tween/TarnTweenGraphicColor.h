#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Tarn_Animation {

// Colours a UI graphic (image or text) on real time. With _followColorGraphic the end colour takes
// the graphic's own red, green and blue at each play, so only the opacity changes.
class TarnTweenGraphicColor : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    bool _followColorGraphic = false;
    tarn::Ref<tarn::Graphic> graphic;
    tarn::Color colorValue = tarn::Color::White();
};

}  // namespace Tarn_Animation
