#pragma once

#include "engine/core/Math.h"
#include "engine/render/Window.h"

namespace tarn {

// One pointer or key event as the app (from window events) or a script feeds it. Positions are
// screen pixels: origin at the bottom left, y up (see Screen).
struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    int pointerId = 0;
    Key key = Key::Other;
};

}  // namespace tarn
