#pragma once

#include "Tarn_Animation/Tarn_Tween/TarnTweenAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/SpriteRenderer.h"

namespace Tarn_Animation {

// Colours a world sprite on real time. With _followColorGraphic the end colour takes the sprite's
// own red, green and blue at each play, so only the opacity changes.
class TarnTweenSpriteRendererColor : public TarnTweenAnimation {
    TARN_REFLECTABLE;

public:
    void Play(std::function<void()> callback) override;

private:
    bool _followColorGraphic = false;
    tarn::Ref<tarn::SpriteRenderer> _spriteRenderer;
    tarn::Color _colorValue = tarn::Color::White();
};

}  // namespace Tarn_Animation
