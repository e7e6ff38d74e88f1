#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The placement of a UI object: a rectangle inside its parent's rectangle. Local UI space has y up.
//
// With P the parent's rectangle (a zero rectangle at the origin when the parent is no
// RectTransform), the anchors pick a sub-rectangle of P (anchorMin/anchorMax, 0..1 of P), the
// offsets move its lower-left and upper-right corners (offsetMin/offsetMax, in units), and the
// pivot (0..1 of the own rectangle) is the point placed at localPosition:
//   size              = (anchorMax - anchorMin) * P.size + sizeDelta
//   localPosition.xy  = P.min + lerp(anchorMin, anchorMax, pivot) * P.size + anchoredPosition
//   offsetMin         = anchoredPosition - sizeDelta * pivot
//   offsetMax         = anchoredPosition + sizeDelta * (1 - pivot)
//   rect              = (-pivot * size, size) around the pivot, in own local units
// anchorMin/anchorMax, pivot, anchoredPosition and sizeDelta are what is stored (and authored);
// the rest follows. Changing any of them, or the parent's rectangle, moves localPosition at once,
// so Transform reads (position, TransformPoint) are always current. A node's authored "position"
// only gives z for a RectTransform. Setting localPosition (or the world position) from outside
// moves anchoredPosition to match.
//
// Size changes are announced to the object's enabled components (OnRectTransformDimensionsChange)
// by the UI layout pass of the frame, not inside the setter: one announcement per frame however
// often the size changed, and one after each activation.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 value);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value);

    Vector2 offsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
    // Moves the lower-left corner; the upper-right corner stays.
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const { return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2{1, 1} - _pivot); }
    // Moves the upper-right corner; the lower-left corner stays.
    void SetOffsetMax(Vector2 value);
    // Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // In own local units, y up: (x, y) is the lower-left corner, relative to the pivot.
    Rect rect() const;
    Vector2 size() const;
    // Bottom left, top left, top right, bottom right, in world space.
    std::array<Vector3, 4> worldCorners() const;

    // The size differs from the one last announced, or an announcement is due after activation;
    // either way it now counts as announced. Used by the layout pass.
    bool TakeDimensionsChange();

    void Awake() override;
    void OnEnable() override;

protected:
    void OnPlacementChanged() override;

private:
    RectTransform* ParentRectTransform() const;
    Rect ParentRect() const;
    Rect RectIn(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    void Apply();
    void CascadeIfRectChanged(const Rect& own);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};

    // The parent as a RectTransform, kept while the parent stays the same object.
    mutable const Transform* _knownParent = nullptr;
    mutable std::uint64_t _knownParentId = 0;
    mutable RectTransform* _parentRect = nullptr;
    bool _applying = false;
    Vector2 _appliedLocal;
    Rect _appliedRect;
    bool _cascaded = false;
    Vector2 _announcedSize;
    bool _announcePending = true;
};

}  // namespace tarn
