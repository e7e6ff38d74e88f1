#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

class RectTransform;

// Clips what is drawn on its object and below it to its rectangle (the rectangle's bounding box
// on screen, when rotated), and keeps the pointer from hitting anything of it outside there.
// Masks inside masks clip to the overlap of their rectangles.
class RectMask : public Component {
    TARN_REFLECTABLE;

public:
    RectTransform* rectTransform() const;
    void Awake() override;
};

}  // namespace tarn
