#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace tarn {

class RectTransform;

// Lays its active RectTransform children out in a row, left to right in sibling order, inside its
// rectangle less the padding, `spacing` apart. The layout pass runs it every frame (before the
// size announcements); SetLayoutHorizontal runs it now.
//
// Each child takes a cell: its width (its sizeDelta.x, or when childControlWidth is set, the
// preferred width of its graphic: an image's picture size, else 0) times its scale when
// childScaleWidth is set. Space left over goes, with childForceExpandWidth, to the cells in equal
// shares; otherwise the row as a whole is placed by childAlignment. A child whose size is not
// controlled sits in its cell by childAlignment. Across, each child is aligned the same way in
// the padded height; with childControlHeight its height becomes the preferred height, or the
// whole padded height with childForceExpandHeight. Children get their anchors set to the top left
// corner of the group.
class HorizontalLayoutGroup : public Component {
    TARN_REFLECTABLE;

public:
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    bool childControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control) { _childControlWidth = control; }
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control) { _childControlHeight = control; }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand) { _childForceExpandWidth = expand; }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand) { _childForceExpandHeight = expand; }
    bool childScaleWidth() const { return _childScaleWidth; }
    void SetChildScaleWidth(bool scale) { _childScaleWidth = scale; }
    bool childScaleHeight() const { return _childScaleHeight; }
    void SetChildScaleHeight(bool scale) { _childScaleHeight = scale; }

    RectTransform* rectTransform() const;
    void SetLayoutHorizontal();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One child's sizes along an axis, as a layout pass reads them.
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };

private:
    std::vector<RectTransform*> _scratchChildren;
    std::vector<ChildSizes> _scratchSizes;

    RectOffset _padding;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childScaleWidth = false;
    bool _childScaleHeight = false;
};

}  // namespace tarn
