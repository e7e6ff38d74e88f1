#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GraphicDrawContext.h"

namespace tarn {

class Canvas;
class RectTransform;

// Something a canvas draws in its object's rectangle (an image, a text). It is drawn in the colour
// times the tint (a button's state colour) times the alpha of the canvas groups above. As a
// raycast target it catches the pointer over its rectangle (clipped by masks above it), whatever
// its alpha; otherwise the pointer passes through it.
class Graphic : public Component {
    TARN_REFLECTABLE;

public:
    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // Its object's RectTransform, or nullptr (a graphic without one draws nothing).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    virtual void Draw(const GraphicDrawContext& context) = 0;
    // Whether a point in its local units hits it.
    virtual bool HitTest(Vector2 local) const;
    // The size a layout gives it when it controls the size (zero: none of its own).
    virtual Vector2 PreferredSize() const { return {}; }

    void Awake() override;

protected:
    Color DrawColor(const GraphicDrawContext& context) const {
        Color c = _color * _tint;
        c.a *= context.alpha;
        return c;
    }

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace tarn
