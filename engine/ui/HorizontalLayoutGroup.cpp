/*
 * Lays out the children of its object in a row, left to right in hierarchy order.
 * SetLayoutHorizontal handles both directions: it measures the children, shares out the group's
 * width, then fits each child into the height on its own. SizesOf supplies the minimum, preferred
 * and flexible sizes, and PlaceAlongAxis writes the result to the child's RectTransform. The
 * scratch lists are members, so calls on one group must not overlap.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

namespace {

using ChildSizes = HorizontalLayoutGroup::ChildSizes;

// A child whose size is not controlled has its current size as both minimum and preferred, so its
// cell never shrinks below it. A controlled child gets its preferred size from its Graphic, or
// keeps the defaults without one. Forced expansion gives it at least one share of spare room.
ChildSizes SizesOf(RectTransform& child, int axis, bool controlSize, bool forceExpand) {
    ChildSizes sizes;
    if (!controlSize) {
        sizes.min = sizes.preferred = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
    } else if (Graphic* graphic = child.GetComponent<Graphic>()) {
        Vector2 preferred = graphic->PreferredSize();
        sizes.preferred = axis == 0 ? preferred.x : preferred.y;
    }
    if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

// Puts the child's edge at `position` from the group's left (axis 0) or top (axis 1) edge.
void PlaceAlongAxis(RectTransform& child, int axis, float position, float size, bool setSize, float scale) {
    // With both anchors on the same corner, sizeDelta is the child's plain size and
    // anchoredPosition is measured from the group's top left.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 sizeDelta = child.sizeDelta();
    if (setSize) {
        (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
        child.SetSizeDelta(sizeDelta);
    } else {
        size = axis == 0 ? sizeDelta.x : sizeDelta.y;
    }
    Vector2 anchored = child.anchoredPosition();
    if (axis == 0) {
        // The anchored position locates the pivot, not the edge: edge 10, size 100, pivot 0.5 and
        // scale 1 give 60.
        anchored.x = position + size * child.pivot().x * scale;
    } else {
        // Positions run downwards but y points up, hence the signs: edge 20, size 50 and pivot 0.5
        // give -45.
        anchored.y = -position - size * (1 - child.pivot().y) * scale;
    }
    child.SetAnchoredPosition(anchored);
}

}  // namespace

RectTransform* HorizontalLayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void HorizontalLayoutGroup::Awake() { UiSystem::Of(runtime()); }
void HorizontalLayoutGroup::OnEnable() { UiSystem::Of(runtime()).Enlist(*this); }
void HorizontalLayoutGroup::OnDisable() { UiSystem::Of(runtime()).Delist(*this); }

void HorizontalLayoutGroup::SetLayoutHorizontal() {
    RectTransform* self = rectTransform();
    if (!self) return;
    // Scratch lists kept between calls: a layout pass runs every frame.
    std::vector<RectTransform*>& children = _scratchChildren;
    children.clear();
    for (const auto& child : gameObject().children()) {
        // Inactive children take up no room, not even spacing.
        if (!child->activeSelf()) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(&child->transform())) children.push_back(rect);
    }
    // The totals below take back one spacing, which holds only with at least one child.
    if (children.empty()) return;
    Rect own = self->rect();
    const float alongX = HorizontalFraction(_childAlignment), alongY = VerticalFraction(_childAlignment);

    // Along the row.
    std::vector<ChildSizes>& sizes = _scratchSizes;
    // Refilled in the order of the children, so both lists share an index.
    sizes.clear();
    float totalMin = static_cast<float>(_padding.horizontal()), totalPreferred = totalMin, totalFlexible = 0;
    for (RectTransform* child : children) {
        sizes.push_back(SizesOf(*child, 0, _childControlWidth, _childForceExpandWidth));
        float scale = _childScaleWidth ? child->localScale().x : 1;
        totalMin += sizes.back().min * scale + _spacing;
        totalPreferred += sizes.back().preferred * scale + _spacing;
        totalFlexible += sizes.back().flexible;
    }
    // The loop adds a spacing after the last child too. Padding 20, three children of 100 and
    // spacing 10 add up to 350, corrected to 340.
    totalMin -= _spacing;
    totalPreferred = std::max(totalMin, totalPreferred - _spacing);

    float position = static_cast<float>(_padding.left);
    float flexibleShare = 0;
    float surplus = own.width - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0) {
            // Nobody takes the spare width, so the row moves as a block: a surplus of 60 at
            // fraction 0.5 starts it 30 past the left padding. Without a surplus it starts at the
            // padding and may run over on the right.
            position = _padding.left + surplus * alongX;
        } else {
            flexibleShare = surplus / totalFlexible;
        }
    }
    float minToPreferred = 0;
    // Says how far the children grow from minimum to preferred: width 250 between totals of 200
    // and 300 gives 0.5. The test avoids dividing by zero when the totals are equal.
    if (totalMin != totalPreferred) minToPreferred = Clamp01((own.width - totalMin) / (totalPreferred - totalMin));
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        float scale = _childScaleWidth ? child.localScale().x : 1;
        float cell = Lerp(sizes[i].min, sizes[i].preferred, minToPreferred) + sizes[i].flexible * flexibleShare;
        if (_childControlWidth) {
            PlaceAlongAxis(child, 0, position, cell, true, scale);
        } else {
            // The child keeps its size and is aligned in its cell: 100 wide in a cell of 150 at
            // fraction 0.5 moves by 25.
            float inCell = (cell - child.sizeDelta().x) * alongX;
            PlaceAlongAxis(child, 0, position + inCell, 0, false, scale);
        }
        position += cell * scale + _spacing;
    }

    // Across the row.
    float inner = own.height - _padding.vertical();
    for (RectTransform* child : children) {
        ChildSizes across = SizesOf(*child, 1, _childControlHeight, _childForceExpandHeight);
        float scale = _childScaleHeight ? child->localScale().y : 1;
        float upper = across.flexible > 0 ? own.height : across.preferred;
        // The padded height, limited to the child's range. With height 200 and vertical padding
        // 20, a fixed child of 100 gets 100, or 180 if it is forced to expand. The minimum wins
        // even when it does not fit.
        float required = inner < across.min ? across.min : (inner > upper ? upper : inner);
        float start = _padding.top + (own.height - required * scale - _padding.vertical()) * alongY;
        if (_childControlHeight) {
            PlaceAlongAxis(*child, 1, start, required, true, scale);
        } else {
            // An expanded cell can be taller than a child that keeps its size: 100 in 180 at
            // fraction 0.5 moves down by 40.
            float inCell = (required - child->sizeDelta().y) * alongY;
            PlaceAlongAxis(*child, 1, start + inCell, 0, false, scale);
        }
    }
}

}  // namespace tarn

TARN_REFLECT(tarn::HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    using tarn::HorizontalLayoutGroup;
    type.Base<tarn::Component>()
        .Field("_padding", &HorizontalLayoutGroup::_padding)
        .Field("_spacing", &HorizontalLayoutGroup::_spacing)
        .Field("_childAlignment", &HorizontalLayoutGroup::_childAlignment)
        .Field("_childControlWidth", &HorizontalLayoutGroup::_childControlWidth)
        .Field("_childControlHeight", &HorizontalLayoutGroup::_childControlHeight)
        .Field("_childForceExpandWidth", &HorizontalLayoutGroup::_childForceExpandWidth)
        .Field("_childForceExpandHeight", &HorizontalLayoutGroup::_childForceExpandHeight)
        .Field("_childScaleWidth", &HorizontalLayoutGroup::_childScaleWidth)
        .Field("_childScaleHeight", &HorizontalLayoutGroup::_childScaleHeight);
}
