#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"
#include "engine/scroll/ScrollCellView.h"
#include "engine/scroll/ScrollViewDataSource.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/RectOffset.h"

namespace tarn {

enum class ScrollDirection { Vertical, Horizontal };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::ScrollDirection, {"Vertical", tarn::ScrollDirection::Vertical},
                  {"Horizontal", tarn::ScrollDirection::Horizontal})

namespace tarn {

class RectTransform;

// A list that shows only the cells in view. Its own rectangle is the viewport; the cells live in a
// child "Container" that it moves, under a RectMask on its object (added when missing), so they
// are drawn and hit only inside the viewport. The data source (ScrollViewDataSource) gives the
// count, the sizes and the views; the cells lie one after the other from the top (Vertical) or the
// left (Horizontal), `_spacing` apart, inside `_padding`, stretched across.
//
// Only the cells that overlap the viewport widened by `_lookAheadBefore`/`_lookAheadAfter` have a
// view. A cell leaving that range gives its view back to the pool of the template it was made
// from (deactivated); GetCellView hands pooled views out again before it makes new ones. The range
// is brought up to date at once whenever the scroll position or the viewport's size changes.
//
// Scroll position: how far the content is moved along the direction, 0 at the start,
// scrollSize() = content size less viewport size at the end. Pressing anywhere on the view or its
// cells and dragging moves it (PointerDispatcher sends the drags); on release it glides on with
// its speed slowing by `_decelerationRate` (the share of speed left after one second) when
// `_inertia` is on. With `_elastic` it may be dragged past either end with growing resistance and
// springs back when released, `_elasticity` being the time constant of the spring; without, it
// stops at the ends. Motion runs on unscaled time.
class ScrollView : public Component, public DragHandler {
    TARN_REFLECTABLE;

public:
    ScrollViewDataSource* dataSource() const { return _dataSource.get(); }
    // The source must be an Object (a component or an asset); it is asked nothing until ReloadData.
    void SetDataSource(ScrollViewDataSource* source);

    // Asks the data source for the count and the sizes again, gives every view back and shows the
    // cells at `scrollPositionFactor` (0 start, 1 end) of the scroll range.
    void ReloadData(float scrollPositionFactor = 0);
    // Scrolls so that the point `cellOffset` (0 start, 1 end) of the cell lies at the point
    // `scrollerOffset` of the viewport, as far as the ends allow: 0/0 puts the cell at the start,
    // 0.5/0.5 centres it. With useSpacing the cell reaches to the middle of the gaps on either
    // side, and over the padding at the ends (so 0/0 on the first cell is the very start). With a
    // time above 0 it moves there with the ease on unscaled time; onComplete runs once there (at
    // once for an immediate jump), not when a drag or another jump cuts it short.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                         float tweenTime = 0, Ease ease = Ease::OutQuad, std::function<void()> onComplete = {});
    // A pooled view of that template, made active, or a new one made from it under the container.
    // nullptr (logged) when the template's root carries no ScrollCellView.
    ScrollCellView* GetCellView(const ObjectTemplate& cellTemplate);
    // The shown view of that data index, or nullptr when it is not in view.
    ScrollCellView* GetCellViewAtDataIndex(int dataIndex) const;
    // Gives every shown view back to its pool; the cells stay empty until the next reload or scroll.
    void ClearActive();
    // Destroys the pooled views.
    void ClearRecycled();
    void RefreshActiveCellViews();

    float scrollPosition() const { return _scrollPosition; }
    // Clamped to the range; stops any glide, spring or jump.
    void SetScrollPosition(float position);
    // 0..1 of the range (0 when everything fits).
    float normalizedScrollPosition() const;
    float scrollSize() const;
    float viewportSize() const;
    float contentSize() const { return _contentSize; }
    int numberOfCells() const { return static_cast<int>(_sizes.size()); }
    float cellOffset(int dataIndex) const;
    float velocity() const { return _velocity; }
    bool isDragging() const { return _dragging; }
    bool isMoving() const;
    ScrollDirection scrollDirection() const { return _scrollDirection; }
    void SetScrollDirection(ScrollDirection direction);
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }
    void SetLookAhead(float before, float after);
    void SetInertia(bool inertia) { _inertia = inertia; }
    void SetElastic(bool elastic) { _elastic = elastic; }

    // The shown views, by data index.
    std::vector<ScrollCellView*> activeCellViews() const;
    std::size_t pooledCount() const;
    // Views ever made by GetCellView (pooled ones handed out again do not count).
    int createdCellViewCount() const { return _createdCount; }
    RectTransform* container();

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override;
    void OnInitializePotentialDrag(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

private:
    struct ActiveCell {
        int dataIndex;
        Ref<ScrollCellView> view;
    };

    RectTransform* viewport() const;
    bool vertical() const { return _scrollDirection == ScrollDirection::Vertical; }
    float paddingStart() const;
    float paddingEnd() const;
    // The position shown for a drag that went `raw` far, with the resistance past the ends.
    float Constrained(float raw) const;
    float Unconstrained(float shown) const;
    float Overshoot(float position) const;
    float PixelsPerUnit() const;
    void MoveTo(float position);
    void StopMotion();
    void RefreshVisible();
    void Recycle(ScrollCellView& view);
    void Place(ScrollCellView& view, int dataIndex);
    void PlaceContainer();

    InterfaceSlot<ScrollViewDataSource> _dataSource;
    ScrollDirection _scrollDirection = ScrollDirection::Vertical;
    float _spacing = 0;
    RectOffset _padding;
    float _lookAheadBefore = 50;
    float _lookAheadAfter = 50;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    bool _elastic = true;
    float _elasticity = 0.1f;

    Ref<RectTransform> _container;
    std::vector<float> _sizes;
    std::vector<float> _offsets;
    float _contentSize = 0;
    float _scrollPosition = 0;
    std::vector<ActiveCell> _active;
    std::unordered_map<const ObjectTemplate*, std::vector<Ref<ScrollCellView>>> _pools;
    std::vector<ActiveCell> _scratch;
    int _createdCount = 0;
    bool _refreshing = false;
    bool _refreshAgain = false;
    bool _reportedEmptyView = false;

    bool _dragging = false;
    float _dragRaw = 0;
    float _velocity = 0;
    float _lastFramePosition = 0;
    Tween _jump;
};

}  // namespace tarn
