#pragma once

#include "Game/Action/Origin.h"
#include "Game/Action/TransformType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Timeline {

// A step that moves, turns or scales an object over the rest of its length (duration - offset).
// The tween runs on its own in the tween engine; earlier tweens of the transform are left alone.
// World-space moves start nothing.
class TweeningObject {
    TARN_REFLECTABLE;

public:
    // The tween started, or an inactive handle when none was (no object, or a world-space move).
    tarn::Tween Action();
    float Duration() const { return duration - offset; }

    float offset = 0;
    tarn::Ref<tarn::GameObject> controlObj;
    tarn::Ease ease = tarn::Ease::Linear;
    Origin origin = Origin::World;
    TransformType transformType = TransformType::Position;
    tarn::Vector3 to;
    float duration = 0;
};

}  // namespace Timeline
