/*
 * Scrolls a list of cells from a data source while keeping views just for those in or near the
 * viewport. ReloadData asks for the count and sizes and lays them out as offsets along the scroll
 * axis. Drags, glides, springs and jumps change the position through MoveTo, which calls
 * RefreshVisible to shift the container, recycle views that left the range and ask for missing
 * ones. The data source answers by calling back into GetCellView, which reuses pooled views by
 * template. Sizes and offsets are kept between calls, so changed data needs another ReloadData.
 */
#include "engine/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

namespace {

// How much of each frame's measured speed goes into the drag speed: a finger that stops before
// it lifts leaves little glide.
constexpr float kVelocitySmoothing = 0.5f;
// Below this speed (units per second) a glide stops.
constexpr float kRestingSpeed = 1;
// A spring this close to its end (units) snaps onto it.
constexpr float kSpringSnap = 0.5f;

}  // namespace

// A source that is not also an Object casts to null. The old count and sizes stay until
// ReloadData, though cells scrolling in are already asked of the new source.
void ScrollView::SetDataSource(ScrollViewDataSource* source) { _dataSource.Set(dynamic_cast<Object*>(source)); }

// Moves just the container. Cells are anchored for an axis in Place, when they are handed out, so
// ReloadData must follow to lay them out along the new one.
void ScrollView::SetScrollDirection(ScrollDirection direction) {
    _scrollDirection = direction;
    PlaceContainer();
}

void ScrollView::SetLookAhead(float before, float after) {
    _lookAheadBefore = std::max(0.0f, before);
    _lookAheadAfter = std::max(0.0f, after);
    RefreshVisible();
}

// Null on an object with a plain Transform; the viewport then counts as size 0 and no cells are
// shown.
RectTransform* ScrollView::viewport() const { return dynamic_cast<RectTransform*>(&transform()); }

float ScrollView::viewportSize() const {
    RectTransform* rect = viewport();
    if (!rect) return 0;
    Vector2 size = rect->size();
    return std::max(0.0f, vertical() ? size.y : size.x);
}

float ScrollView::paddingStart() const { return static_cast<float>(vertical() ? _padding.top : _padding.left); }
float ScrollView::paddingEnd() const { return static_cast<float>(vertical() ? _padding.bottom : _padding.right); }

// Zero when the content is shorter than the viewport, which leaves 0 as the one resting position.
float ScrollView::scrollSize() const { return std::max(0.0f, _contentSize - viewportSize()); }

// The clamp hides an overshoot: past an end this still reads 0 or 1.
float ScrollView::normalizedScrollPosition() const {
    float range = scrollSize();
    return range > 0 ? std::clamp(_scrollPosition / range, 0.0f, 1.0f) : 0.0f;
}

float ScrollView::cellOffset(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= numberOfCells()) return 0;
    return _offsets[static_cast<std::size_t>(dataIndex)];
}

// An overshoot counts as motion even at speed 0, since Update has yet to bring it back.
bool ScrollView::isMoving() const {
    return _dragging || _velocity != 0 || _jump.IsActive() || Overshoot(_scrollPosition) != 0;
}

// Finds the container on first use and makes one if there is none. The search does not stop at a
// match, so of several children with that name the last one with a RectTransform is taken.
RectTransform* ScrollView::container() {
    if (RectTransform* found = _container.get()) return found;
    // An authored child of that name is taken as it is (it may carry a layout of its own).
    for (const auto& child : gameObject().children()) {
        if (child->name() != "Container") continue;
        if (auto* rect = dynamic_cast<RectTransform*>(&child->transform())) _container = rect;
    }
    if (!_container) {
        GameObject* made = runtime().CreateGameObject("Container", &transform(), std::make_unique<RectTransform>());
        _container = static_cast<RectTransform*>(&made->transform());
    }
    PlaceContainer();
    return _container.get();
}

void ScrollView::Awake() {
    UiSystem::Of(runtime());
    if (!GetComponent<RectMask>()) gameObject().AddComponent<RectMask>();
}

// With the drag flag cleared, later OnDrag and OnEndDrag calls do nothing until a new OnBeginDrag.
void ScrollView::OnDisable() {
    StopMotion();
    _dragging = false;
}

void ScrollView::ReloadData(float scrollPositionFactor) {
    // The data source can call back while RefreshVisible is looping; clearing the sizes and
    // offsets then would pull them from under that loop.
    if (_refreshing) {
        Log::Error("ScrollView '" + gameObject().name() + "': ReloadData while a cell view is being made is ignored");
        return;
    }
    StopMotion();
    // Shown views go back to their pools first, so the refresh at the end can hand them out again.
    ClearActive();
    _sizes.clear();
    _offsets.clear();
    ScrollViewDataSource* source = _dataSource.get();
    int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
    // With padding 10 at both ends, spacing 5 and cells of 100 and 50, the offsets are 10 and 115,
    // and the content size is 175.
    float at = paddingStart();
    for (int i = 0; i < count; ++i) {
        if (i > 0) at += _spacing;
        float size = std::max(0.0f, source->GetCellViewSize(*this, i));
        _offsets.push_back(at);
        _sizes.push_back(size);
        at += size;
    }
    _contentSize = at + paddingEnd();
    // 0 is the start of the list and 1 its end; NaN and infinity mean the start.
    float factor = std::isfinite(scrollPositionFactor) ? std::clamp(scrollPositionFactor, 0.0f, 1.0f) : 0.0f;
    _scrollPosition = factor * scrollSize();
    _lastFramePosition = _scrollPosition;
    _dragRaw = _scrollPosition;
    // RefreshVisible shows nothing without a container, so it is found or made first.
    container();
    RefreshVisible();
}

void ScrollView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, float tweenTime,
                                 Ease ease, std::function<void()> onComplete) {
    if (_sizes.empty()) return;
    // An index out of range goes to the nearest cell.
    std::size_t index = static_cast<std::size_t>(std::clamp(dataIndex, 0, numberOfCells() - 1));
    float start = _offsets[index], size = _sizes[index];
    if (useSpacing) {
        // Up to the middle of the gaps on either side; the end cells reach over the padding.
        float before = index == 0 ? paddingStart() : _spacing / 2;
        float after = index + 1 == _sizes.size() ? paddingEnd() : _spacing / 2;
        start -= before;
        size += before + after;
    }
    // Puts a point of the cell on a point of the viewport, both given as fractions from 0 to 1. A
    // cell at 1000 of size 100 in a viewport of 400, both fractions 0.5, gives 1000 + 50 - 200 =
    // 850. The clamp keeps the end cells from pulling the list past its ends.
    float target = std::clamp(start + cellOffset * size - scrollerOffset * viewportSize(), 0.0f, scrollSize());
    StopMotion();
    _dragRaw = target;
    // Written as a negation so that a NaN time also moves at once.
    if (!(tweenTime > 0)) {
        MoveTo(target);
        if (onComplete) onComplete();
        return;
    }
    // Each step goes through MoveTo, so cells are recycled and made along the way. Update leaves
    // the position alone while the jump is active.
    _jump = TweenEngine::Of(runtime())
                .To(*this, [this] { return _scrollPosition; }, [this](float position) { MoveTo(position); }, target,
                    tweenTime)
                .SetEase(ease)
                .SetUnscaled();
    if (onComplete) _jump.OnComplete(std::move(onComplete));
}

// For the data source to call when it is asked for a view. The result comes from the template's
// pool if possible, else from a new instance; it is null when the template has no ScrollCellView
// at its root.
ScrollCellView* ScrollView::GetCellView(const ObjectTemplate& cellTemplate) {
    auto& pool = _pools[&cellTemplate];
    while (!pool.empty()) {
        Ref<ScrollCellView> pooled = pool.back();
        pool.pop_back();
        ScrollCellView* view = pooled.get();
        // A pooled view may have been destroyed in the meantime. The template is compared too, as
        // the pool is found by address alone. An entry passed over here has already left the pool.
        if (!view || view->gameObject().destroyMarked() || view->sourceTemplate() != &cellTemplate) continue;
        view->gameObject().SetActive(true);
        return view;
    }
    GameObject* made = runtime().Instantiate(cellTemplate, container(), false);
    ScrollCellView* view = made ? made->GetComponent<ScrollCellView>() : nullptr;
    if (!view) {
        std::string label = cellTemplate.path.empty() ? cellTemplate.name() : cellTemplate.path;
        Log::Error("ScrollView '" + gameObject().name() + "': cell view template '" + label +
                   "' has no ScrollCellView at its root");
        // Without this the useless instance would stay behind as a child of the container.
        if (made) runtime().Destroy(made);
        return nullptr;
    }
    // Recycle finds the view's pool through this template.
    view->_sourceTemplate = Ref<ObjectTemplate>(const_cast<ObjectTemplate*>(&cellTemplate));
    made->SetActive(true);
    ++_createdCount;
    return view;
}

// Null for a cell outside the shown range, and also when its view has been destroyed.
ScrollCellView* ScrollView::GetCellViewAtDataIndex(int dataIndex) const {
    for (const ActiveCell& cell : _active) {
        if (cell.dataIndex == dataIndex) return cell.view.get();
    }
    return nullptr;
}

std::vector<ScrollCellView*> ScrollView::activeCellViews() const {
    std::vector<ScrollCellView*> views;
    for (const ActiveCell& cell : _active) {
        if (ScrollCellView* view = cell.view.get()) views.push_back(view);
    }
    return views;
}

std::size_t ScrollView::pooledCount() const {
    std::size_t count = 0;
    for (const auto& [key, pool] : _pools) {
        for (const auto& view : pool) count += view ? 1 : 0;
    }
    return count;
}

// Does not take the view out of `_active`; ClearActive and RefreshVisible do that themselves.
void ScrollView::Recycle(ScrollCellView& view) {
    view._activeCell = false;
    view.gameObject().SetActive(false);
    // A view the data source made by itself goes back to no pool; it stays where it is, hidden.
    if (const ObjectTemplate* source = view.sourceTemplate()) _pools[source].emplace_back(&view);
}

void ScrollView::ClearActive() {
    if (_refreshing) {
        Log::Error("ScrollView '" + gameObject().name() + "': ClearActive while a cell view is being made is ignored");
        return;
    }
    // The list is emptied before the views are deactivated, so code that runs on deactivation
    // finds no active cells.
    std::vector<ActiveCell> shown;
    shown.swap(_active);
    for (ActiveCell& cell : shown) {
        if (ScrollCellView* view = cell.view.get()) Recycle(*view);
    }
}

// Destroys the waiting views; those on show are not touched and go to new pools when they leave.
void ScrollView::ClearRecycled() {
    for (auto& [key, pool] : _pools) {
        for (const auto& view : pool) {
            if (ScrollCellView* pooled = view.get()) runtime().Destroy(&pooled->gameObject());
        }
    }
    _pools.clear();
}

void ScrollView::RefreshActiveCellViews() {
    // Loops over a copied list, so a cell that scrolls the view while refreshing does not disturb
    // the loop.
    for (ScrollCellView* view : activeCellViews()) view->RefreshCellView();
}

void ScrollView::SetScrollPosition(float position) {
    StopMotion();
    // Clamped even when the list is elastic: an overshoot comes from drags and glides, not from
    // here.
    float target = std::isfinite(position) ? std::clamp(position, 0.0f, scrollSize()) : 0.0f;
    _dragRaw = target;
    MoveTo(target);
}

// The position stays where it is; if that is past an end, Update springs it back.
void ScrollView::StopMotion() {
    _jump.Kill(false);
    _jump = {};
    _velocity = 0;
}

// Does no clamping, so callers pass a position they have already bounded or constrained. An
// unchanged position skips the refresh, which is why changes of layout call RefreshVisible
// directly.
void ScrollView::MoveTo(float position) {
    if (position == _scrollPosition) return;
    _scrollPosition = position;
    RefreshVisible();
}

// Signed distance past an end: with a scroll size of 1000, -30 gives -30, 1040 gives 40 and 500
// gives 0.
float ScrollView::Overshoot(float position) const {
    if (position < 0) return position;
    float end = scrollSize();
    return position > end ? position - end : 0;
}

// Past an end, a drag of x shows x * V / (|x| + V) (V the viewport size): it never gets a
// viewport's length away from the end, however far the finger goes.
float ScrollView::Constrained(float raw) const {
    float over = Overshoot(raw);
    if (over == 0) return raw;
    float view = viewportSize();
    float bound = raw - over;
    if (view <= 0) return bound;
    // With a viewport of 400, a raw position of -100 shows as -100 * 400 / 500 = -80.
    return bound + over * view / (std::fabs(over) + view);
}

// The inverse of Constrained: with a viewport of 400, a shown -80 comes from -80 * 400 / 320 =
// -100. The cap at 0.99 of the viewport keeps the divisor above zero.
float ScrollView::Unconstrained(float shown) const {
    float over = Overshoot(shown);
    if (over == 0) return shown;
    float view = viewportSize();
    float bound = shown - over;
    if (view <= 0) return bound;
    float reach = std::min(std::fabs(over), view * 0.99f);
    return bound + std::copysign(reach * view / (view - reach), over);
}

// Screen pixels per unit of this view, used to turn finger travel into scroll distance. Dividing
// by the root canvas's scale leaves the scale between the two: a scale factor of 2 and a view at
// half the root's scale give 1.
float ScrollView::PixelsPerUnit() const {
    for (GameObject* at = &gameObject(); at; at = at->parent()) {
        Canvas* canvas = at->GetComponent<Canvas>();
        if (!canvas || !canvas->isRootCanvas()) continue;
        Vector3 own = transform().lossyScale(), root = canvas->transform().lossyScale();
        float ratio = vertical() ? (root.y != 0 ? own.y / root.y : 1) : (root.x != 0 ? own.x / root.x : 1);
        float pixels = canvas->scaleFactor() * std::fabs(ratio);
        // OnDrag divides by this, so zero must not get out.
        return pixels > 0 ? pixels : 1;
    }
    return 1;
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) { StopMotion(); }

void ScrollView::OnBeginDrag(const PointerEventData&) {
    StopMotion();
    _dragging = true;
    // Starts from the raw position that shows as the current one, so a list caught while springing
    // back does not jump under the finger.
    _dragRaw = Unconstrained(_scrollPosition);
    _lastFramePosition = _scrollPosition;
}

void ScrollView::OnDrag(const PointerEventData& event) {
    if (!_dragging) return;
    // Content follows the finger: up (screen y grows) or to the left moves on through the list.
    float pixels = vertical() ? event.delta.y : -event.delta.x;
    // Keeps the finger's whole travel, even past an end, so the way back retraces the way out.
    _dragRaw += pixels / PixelsPerUnit();
    MoveTo(_elastic ? Constrained(_dragRaw) : std::clamp(_dragRaw, 0.0f, scrollSize()));
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    if (!_dragging) return;
    _dragging = false;
    // The release comes before this frame's Update: the last stretch of the drag counts too.
    float dt = time().unscaledDeltaTime;
    // If Update has already counted this position, nothing has moved since, and blending in a
    // speed of 0 would halve the glide.
    if (dt > 0 && _scrollPosition != _lastFramePosition) {
        _velocity = Lerp(_velocity, (_scrollPosition - _lastFramePosition) / dt, kVelocitySmoothing);
    }
    _lastFramePosition = _scrollPosition;
    if (!_inertia) _velocity = 0;
}

// One kind of motion acts per frame: a drag just has its speed measured, a jump moves the position
// itself, an overshoot springs back, and a glide runs when none of these apply.
void ScrollView::Update() {
    float dt = time().unscaledDeltaTime;
    // The time is a divisor below, and with none passed nothing moves.
    if (dt <= 0) return;
    if (_dragging) {
        // Half the old speed and half the new: 600 before and 1000 in this frame give 800.
        _velocity = Lerp(_velocity, (_scrollPosition - _lastFramePosition) / dt, kVelocitySmoothing);
        _lastFramePosition = _scrollPosition;
        return;
    }
    if (_jump.IsActive()) return;
    float over = Overshoot(_scrollPosition);
    if (over != 0) {
        // A glide that has crossed an end gives way to the spring here.
        _velocity = 0;
        float bound = _scrollPosition - over;
        if (!_elastic) {
            MoveTo(bound);
        } else {
            // In a time of `_elasticity` the overshoot shrinks to about 37 percent, so 100 becomes
            // 37, whatever the frame rate. The lower bound avoids a division by zero.
            float left = over * std::exp(-dt / std::max(_elasticity, 0.001f));
            MoveTo(std::fabs(left) < kSpringSnap ? bound : bound + left);
        }
    } else if (_velocity != 0) {
        // The rate is the share of speed left after one second: at 0.25, a speed of 1000 is 500
        // after half a second, however many frames that took.
        _velocity = _inertia ? _velocity * std::pow(std::clamp(_decelerationRate, 0.0f, 1.0f), dt) : 0;
        if (std::fabs(_velocity) < kRestingSpeed) {
            _velocity = 0;
        } else if (_elastic) {
            // The step is taken in raw positions, so a glide meets the same resistance past an end
            // as a drag.
            MoveTo(Constrained(Unconstrained(_scrollPosition) + _velocity * dt));
        } else {
            float next = _scrollPosition + _velocity * dt;
            float clamped = std::clamp(next, 0.0f, scrollSize());
            if (clamped != next) _velocity = 0;
            MoveTo(clamped);
        }
    }
    _lastFramePosition = _scrollPosition;
}

void ScrollView::OnRectTransformDimensionsChange() {
    if (!_dragging && !isMoving()) _scrollPosition = std::clamp(_scrollPosition, 0.0f, scrollSize());
    // The viewport's size decides which cells are in range, so this runs even when the position is
    // unchanged.
    RefreshVisible();
}

void ScrollView::PlaceContainer() {
    // Reads the reference directly, because container() would make the object and calls this
    // method itself.
    RectTransform* rect = _container.get();
    if (!rect) return;
    if (vertical()) {
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, _contentSize});
        // Up is positive: at position 300 the container sits 300 above the viewport's top, which
        // brings a cell at offset 300 level with that top.
        rect->SetAnchoredPosition({0, _scrollPosition});
    } else {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({_contentSize, 0});
        rect->SetAnchoredPosition({-_scrollPosition, 0});
    }
}

void ScrollView::Place(ScrollCellView& view, int dataIndex) {
    Transform& placed = view.transform();
    if (RectTransform* container = _container.get(); container && placed.parent() != container) {
        placed.SetParent(container, false);
    }
    // A pooled view may have been turned or scaled while it was last in use.
    placed.SetLocalRotation(Quaternion::Identity());
    placed.SetLocalScale(Vector3::One());
    auto* rect = dynamic_cast<RectTransform*>(&placed);
    if (!rect) return;
    float offset = _offsets[static_cast<std::size_t>(dataIndex)], size = _sizes[static_cast<std::size_t>(dataIndex)];
    if (vertical()) {
        float left = static_cast<float>(_padding.left), right = static_cast<float>(_padding.right);
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        // The anchors stretch the cell across the container, so a negative delta takes the padding
        // off. With 20 left, 10 right and a width of 400, the cell is 370 wide and shifted by 5,
        // from 20 to 390.
        rect->SetSizeDelta({-(left + right), size});
        rect->SetAnchoredPosition({(left - right) / 2, -offset});
    } else {
        float top = static_cast<float>(_padding.top), bottom = static_cast<float>(_padding.bottom);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({size, -(top + bottom)});
        // Up is positive, so a larger top padding moves the cell down.
        rect->SetAnchoredPosition({offset, (bottom - top) / 2});
    }
}

void ScrollView::RefreshVisible() {
    // A data source that scrolls while it makes a view gets one more pass afterwards.
    if (_refreshing) {
        _refreshAgain = true;
        return;
    }
    _refreshing = true;
    do {
        _refreshAgain = false;
        PlaceContainer();
        // The range starts out empty: with no cells, viewport or container, the pass recycles what
        // is shown and makes nothing.
        int first = 0, last = -1;
        float view = viewportSize();
        if (!_sizes.empty() && view > 0 && _container) {
            float from = _scrollPosition - _lookAheadBefore, to = _scrollPosition + view + _lookAheadAfter;
            // Offsets and ends both grow with the index.
            std::size_t lo = 0, hi = _sizes.size();
            // First the first cell ending past `from`, then the first one starting at or past
            // `to`. With cells of 100 and no gaps, a range from 250 to 750 gives cells 2 to 7.
            while (lo < hi) {
                std::size_t mid = (lo + hi) / 2;
                if (_offsets[mid] + _sizes[mid] > from) hi = mid; else lo = mid + 1;
            }
            first = static_cast<int>(lo);
            hi = _sizes.size();
            while (lo < hi) {
                std::size_t mid = (lo + hi) / 2;
                if (_offsets[mid] < to) lo = mid + 1; else hi = mid;
            }
            last = static_cast<int>(lo) - 1;
        }
        _scratch.clear();
        // Views that leave are pooled before new ones are asked for, so scrolling by one cell can
        // reuse the view that just went out.
        for (ActiveCell& cell : _active) {
            ScrollCellView* shown = cell.view.get();
            // A destroyed view is dropped from the list, so its cell is asked for again below.
            if (!shown) continue;
            if (cell.dataIndex < first || cell.dataIndex > last) {
                Recycle(*shown);
            } else {
                _scratch.push_back(cell);
            }
        }
        _active.swap(_scratch);
        _scratch.clear();
        std::size_t kept = 0;
        ScrollViewDataSource* source = _dataSource.get();
        for (int index = first; index <= last; ++index) {
            // Kept cells are in index order, so one cursor walking along with the range finds
            // them.
            if (kept < _active.size() && _active[kept].dataIndex == index) {
                _scratch.push_back(_active[kept++]);
                continue;
            }
            ScrollCellView* made = source ? source->GetCellView(*this, index, index) : nullptr;
            if (!made) {
                // Logged once per scroll view, as this can run at every scroll step. The cell
                // stays empty and is asked for again at the next refresh.
                if (source && !_reportedEmptyView) {
                    _reportedEmptyView = true;
                    Log::Error("ScrollView '" + gameObject().name() + "': the data source gave no cell view for data index " +
                               std::to_string(index));
                }
                continue;
            }
            made->_cellIndex = index;
            made->_dataIndex = index;
            made->_activeCell = true;
            Place(*made, index);
            // A view the data source made by itself may still be inactive; it is placed before it
            // is shown.
            if (!made->gameObject().activeSelf()) made->gameObject().SetActive(true);
            _scratch.push_back({index, Ref<ScrollCellView>(made)});
        }
        // New cells join `_active` here, so a lookup made by the data source during the loop finds
        // just the kept ones.
        _active.swap(_scratch);
        _scratch.clear();
    } while (_refreshAgain);
    _refreshing = false;
}

}  // namespace tarn

// Registers the settings and three operations; position, speed and pools are left out, as
// ReloadData and scrolling rebuild them.
TARN_REFLECT(tarn::ScrollView, "ScrollView") {
    using tarn::ScrollView;
    type.Base<tarn::Component>()
        .Field("_dataSource", &ScrollView::_dataSource)
        .Field("_scrollDirection", &ScrollView::_scrollDirection)
        .Field("_spacing", &ScrollView::_spacing)
        .Field("_padding", &ScrollView::_padding)
        .Field("_lookAheadBefore", &ScrollView::_lookAheadBefore)
        .Field("_lookAheadAfter", &ScrollView::_lookAheadAfter)
        .Field("_inertia", &ScrollView::_inertia)
        .Field("_decelerationRate", &ScrollView::_decelerationRate)
        .Field("_elastic", &ScrollView::_elastic)
        .Field("_elasticity", &ScrollView::_elasticity)
        .Operation("ReloadData", &ScrollView::ReloadData)
        .Operation("ClearActive", &ScrollView::ClearActive)
        .Operation("SetScrollPosition", &ScrollView::SetScrollPosition);
}
