/*
 * Keeps a UI rectangle's localPosition in step with its anchors, pivot, offset and parent. Setters
 * store a value and call Apply, which computes the place from the parent's rectangle, writes it,
 * and passes on to the children when the own rectangle changed. OnPlacementChanged covers the
 * other direction, turning a position set from outside back into an anchored one. Sizes are
 * computed on demand up the parent chain, and TakeDimensionsChange compares them with the last
 * announced size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

void RectTransform::SetAnchorMin(Vector2 value) {
    // An unchanged value stops here, which spares the placement work and any walk through the
    // children.
    if (value == _anchorMin) return;
    _anchorMin = value;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == _anchorMax) return;
    _anchorMax = value;
    Apply();
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == _pivot) return;
    _pivot = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (value == _anchoredPosition) return;
    _anchoredPosition = value;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == _sizeDelta) return;
    _sizeDelta = value;
    Apply();
}

// Shifting the position by (1 - pivot) of the change holds the upper-right corner still. With
// pivot 0.5, size 100 and position 0, moving the offset from -50 to -30 gives size 80 and position
// 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2{1, 1} - _pivot);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    _sizeDelta += offset;
    // The mirror case: only the pivot's share moves the position, which leaves offsetMin as it
    // was.
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect parent = ParentRect();
    if (axis == RectAxis::Horizontal) {
        // The anchors already supply part of the size. In a parent 400 wide with anchors 0.25 and
        // 0.75 they give 200, so a size of 150 stores -50.
        _sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
    }
    Apply();
}

RectTransform* RectTransform::ParentRectTransform() const {
    Transform* up = parent();
    // The id is compared too, because a new parent may occupy the address of a destroyed one. The
    // cache saves a dynamic_cast on every rectangle read.
    if (up != _knownParent || (up && up->instanceId() != _knownParentId)) {
        _knownParent = up;
        _knownParentId = up ? up->instanceId() : 0;
        _parentRect = dynamic_cast<RectTransform*>(up);
    }
    return _parentRect;
}

Rect RectTransform::ParentRect() const {
    RectTransform* parentRect = ParentRectTransform();
    return parentRect ? parentRect->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent) const {
    Vector2 size = Vector2::Scale({parent.width, parent.height}, _anchorMax - _anchorMin) + _sizeDelta;
    // The pivot is the local origin: a 200 x 100 rectangle with pivot (0.5, 0) starts at (-100,
    // 0).
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 anchor{Lerp(_anchorMin.x, _anchorMax.x, _pivot.x), Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
    return Vector2{parent.x, parent.y} + Vector2::Scale({parent.width, parent.height}, anchor);
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vector2 RectTransform::size() const {
    Rect own = rect();
    return {own.width, own.height};
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    Rect own = rect();
    Matrix4x4 toWorld = localToWorldMatrix();
    return {toWorld.MultiplyPoint({own.x, own.y, 0}), toWorld.MultiplyPoint({own.x, own.yMax(), 0}),
            toWorld.MultiplyPoint({own.xMax(), own.yMax(), 0}), toWorld.MultiplyPoint({own.xMax(), own.y, 0})};
}

bool RectTransform::TakeDimensionsChange() {
    Vector2 now = size();
    // A size that changed and came back before the pass is not reported, unless an activation left
    // an announcement pending.
    if (!_announcePending && now == _announcedSize) return false;
    _announcePending = false;
    _announcedSize = now;
    return true;
}

void RectTransform::Awake() {
    UiSystem::Of(runtime());
    Apply();
}

void RectTransform::OnEnable() {
    _announcePending = true;
    Apply();
}

void RectTransform::Apply() {
    Rect parent = ParentRect();
    Vector2 placed = AnchorReference(parent) + _anchoredPosition;
    Vector3 local = localPosition();
    // Recorded before the write, so OnPlacementChanged can tell this place from one set elsewhere;
    // `_applying` makes it ignore the write itself.
    _appliedLocal = placed;
    if (local.x != placed.x || local.y != placed.y) {
        _applying = true;
        SetLocalPosition({placed.x, placed.y, local.z});
        _applying = false;
    }
    // Needed even when the position stayed the same, since the size may have changed.
    CascadeIfRectChanged(RectIn(parent));
}

void RectTransform::CascadeIfRectChanged(const Rect& own) {
    // `_cascaded` lets the first call through even if the rectangle equals the default one. A mere
    // move ends here, because children are placed in this object's local space.
    if (_cascaded && own == _appliedRect) return;
    _cascaded = true;
    _appliedRect = own;
    // Children place themselves against this rectangle; walk by index, a child's hook may add more.
    const auto& children = gameObject().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&children[i]->transform())) child->Apply();
    }
}

void RectTransform::OnPlacementChanged() {
    if (_applying) return;
    Vector3 local = localPosition();
    if (local.x == _appliedLocal.x && local.y == _appliedLocal.y) {
        // Rotation, scale or a new parent: keep the anchored placement, re-place against the parent.
        Apply();
        return;
    }
    // Moved from outside (localPosition or world position set): keep the new place.
    Rect parent = ParentRect();
    // The inverse of the sum in Apply: with the anchor reference at 50, a local x of 80 becomes an
    // anchored x of 30.
    _anchoredPosition = Vector2{local.x, local.y} - AnchorReference(parent);
    _appliedLocal = {local.x, local.y};
    CascadeIfRectChanged(RectIn(parent));
}

}  // namespace tarn

// The properties go through the setters, so a reflected write also re-places the object and its
// children.
TARN_REFLECT(tarn::RectTransform, "RectTransform") {
    using tarn::RectTransform;
    type.Base<tarn::Transform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}
