/*
 * Exercises ScrollView through a data source that labels its cells, in a list where cell positions
 * can be worked out by hand. ReloadData asks NumberedList for the count and sizes, and for each
 * cell in view the list asks the ScrollView for a recycled or new view and labels it. Tests then
 * move the list by position, jump or pointer and compare the shown indexes and placements with the
 * arithmetic. Changes to the list's count, size or template are followed by ReloadData, while
 * pointer input, animation and resizing take effect through Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scroll/ScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// A cell that shows its data as text.
class LabelCell : public ScrollCellView {
public:
    Text* label() const { return gameObject().GetComponent<Text>(); }
};

// A list of `count` cells of `size` units, each labelled "item N" on the view it gets.
class NumberedList : public Component, public ScrollViewDataSource {
public:
    int count = 100;
    float size = 100;
    // Not owned. It must be set before the view asks for a cell, because GetCellView dereferences
    // it unchecked.
    ObjectTemplate* cellTemplate = nullptr;
    std::vector<int> asked;

    int GetNumberOfCells(ScrollView&) override { return count; }
    float GetCellViewSize(ScrollView&, int) override { return size; }
    // Calls back into the view, which supplies a recycled or new object. The text is set on every
    // request, since a recycled view still carries the label of its former cell. A template
    // without a LabelCell gives null, which is passed on and leaves the cell empty.
    ScrollCellView* GetCellView(ScrollView& view, int dataIndex, int) override {
        asked.push_back(dataIndex);
        auto* cell = dynamic_cast<LabelCell*>(view.GetCellView(*cellTemplate));
        if (cell) cell->label()->SetText("item " + std::to_string(dataIndex));
        return cell;
    }
};

// A vertical list 1000 units tall and 600 wide in the middle of the reference screen (one unit
// per pixel), without look-ahead, so exactly the cells that overlap it have views.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCanvas();
        cellTemplate.root.name = "Cell";
        // The instances need a RectTransform because the tests cast each cell's transform to one
        // without a check.
        cellTemplate.root.createTransform = [] { return std::make_unique<RectTransform>(); };
        cellTemplate.root.components.push_back({[] { return std::make_unique<UiImage>(); }, {}});
        cellTemplate.root.components.push_back({[] { return std::make_unique<Text>(); }, {}});
        cellTemplate.root.components.push_back({[] { return std::make_unique<LabelCell>(); }, {}});
        UiImage* back = MakeImage("List", canvas->transform(), {0, 0}, {600, 1000});
        view = back->gameObject().AddComponent<ScrollView>();
        // With look-ahead, cells beyond the edges would have views too, and the exact index ranges
        // in the tests would not hold.
        view->SetLookAhead(0, 0);
        list = back->gameObject().AddComponent<NumberedList>();
        // The template is in place before the view learns of its source, so no request can meet a
        // null pointer.
        list->cellTemplate = &cellTemplate;
        view->SetDataSource(list);
    }

    // Keeps the order of activeCellViews, so a comparison with Range also proves that the views
    // are sorted, without gaps or duplicates.
    std::vector<int> ShownIndexes() const {
        std::vector<int> shown;
        for (ScrollCellView* cell : view->activeCellViews()) shown.push_back(cell->dataIndex());
        return shown;
    }
    // Both ends are included: Range(0, 9) has ten entries.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> range;
        for (int i = first; i <= last; ++i) range.push_back(i);
        return range;
    }
    // Every shown view: active, labelled for its index, placed at its cell.
    void ExpectShownViewsMatchTheirCells() {
        for (ScrollCellView* cell : view->activeCellViews()) {
            SCOPED_TRACE("data index " + std::to_string(cell->dataIndex()));
            EXPECT_TRUE(cell->gameObject().activeInHierarchy());
            // The two indexes agree because these lists show each data item once.
            EXPECT_EQ(cell->cellIndex(), cell->dataIndex());
            EXPECT_EQ(static_cast<LabelCell*>(cell)->label()->text(), "item " + std::to_string(cell->dataIndex()));
            auto& rect = static_cast<RectTransform&>(cell->transform());
            // Y points up while the list runs down, hence the minus sign: with cells of 100, cell
            // 3 sits at -300.
            EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -view->cellOffset(cell->dataIndex()));
            // The 600 is the width of the viewport, so this helper suits vertical lists without
            // side padding.
            ExpectNear(rect.size(), {600, list->size});
            ExpectNear(rect.localScale(), Vector3::One());
        }
    }

    ObjectTemplate cellTemplate;
    ScrollView* view = nullptr;
    NumberedList* list = nullptr;
};

}  // namespace

TEST_F(ScrollViewTest, OnlyTheCellsInViewHaveViewsAndLeavingViewsAreReused) {
    view->ReloadData();
    EXPECT_EQ(ShownIndexes(), Range(0, 9));
    EXPECT_FLOAT_EQ(view->scrollSize(), 100 * 100 - 1000);
    ExpectShownViewsMatchTheirCells();
    EXPECT_NE(view->GetComponent<RectMask>(), nullptr) << "the cells are clipped to the viewport";

    // The viewport now spans 150 to 1150, touching the cells from 100 to 1200. Those are eleven
    // cells, one more than at an aligned position, and no position needs more.
    view->SetScrollPosition(150);
    EXPECT_EQ(ShownIndexes(), Range(1, 11)) << "cells 1 and 11 are partly in view";
    ExpectShownViewsMatchTheirCells();

    // Through the whole list and back: never more views than ever shown at once.
    for (float at = 0; at <= view->scrollSize(); at += 37) view->SetScrollPosition(at);
    // The steps of 37 before this do not divide 100, so the sweep meets many different overlaps at
    // the edges. The far position is clamped to 9000, where cells 90 to 99 fit exactly.
    view->SetScrollPosition(1e9f);
    EXPECT_FLOAT_EQ(view->scrollPosition(), view->scrollSize()) << "clamped to the end";
    EXPECT_EQ(ShownIndexes(), Range(90, 99));
    ExpectShownViewsMatchTheirCells();
    EXPECT_EQ(view->createdCellViewCount(), 11);
    // Ten views are shown and one waits in the pool, so none was lost or created needlessly on the
    // way.
    EXPECT_EQ(view->activeCellViews().size() + view->pooledCount(), 11u);
    EXPECT_EQ(view->GetCellViewAtDataIndex(95)->dataIndex(), 95);
    EXPECT_EQ(view->GetCellViewAtDataIndex(5), nullptr);
}

TEST_F(ScrollViewTest, AReusedViewIsPlacedAnewWhateverWasDoneToIt) {
    // Four cells of 250 fill the 1000 units exactly, which makes the later counts exact.
    list->size = 250;
    view->ReloadData();
    // This pointer is used again after scrolling, which works because a view that leaves is pooled
    // and not destroyed.
    ScrollCellView* first = view->GetCellViewAtDataIndex(0);
    auto& rect = static_cast<RectTransform&>(first->transform());
    // What a press animation or a careless item might leave behind.
    rect.SetLocalScale({0.5f, 0.5f, 1});
    rect.SetLocalEulerAngles({0, 0, 30});
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta({10, 10});
    static_cast<LabelCell*>(first)->label()->SetText("stale");

    // Scrolled a whole screen on, every view leaves and is handed out again for a new cell.
    view->SetScrollPosition(2000);
    // At 2000 cells 8 to 11 are shown. Still four created views means that the altered one was
    // reused, so its scale, anchors, size and text must all have been put right.
    EXPECT_EQ(view->createdCellViewCount(), 4);
    EXPECT_TRUE(first->isActiveCell());
    EXPECT_NE(first->dataIndex(), 0);
    ExpectShownViewsMatchTheirCells();
    // Rotation is checked here because the shared helper does not look at it.
    for (ScrollCellView* cell : view->activeCellViews()) {
        ExpectNear(cell->transform().localEulerAngles(), {0, 0, 0});
    }

    // A view given back and not handed out again is hidden.
    view->SetScrollPosition(2100);
    view->SetScrollPosition(2000);
    std::size_t hidden = 0;
    for (const auto& child : view->container()->gameObject().children()) hidden += child->activeSelf() ? 0 : 1;
    EXPECT_EQ(view->pooledCount(), 1u);
    EXPECT_EQ(hidden, 1u);
}

TEST_F(ScrollViewTest, ReloadAsksAgainAndStartsAtTheFactor) {
    view->ReloadData();
    list->count = 30;
    list->size = 50;
    // Thirty cells of 50 are 1500 long, which leaves a range of 500. The factor 0.5 starts at 250,
    // and 250 to 1250 covers cells 5 to 24.
    view->ReloadData(0.5f);
    EXPECT_EQ(view->numberOfCells(), 30);
    EXPECT_FLOAT_EQ(view->scrollPosition(), (30 * 50 - 1000) / 2.0f);
    EXPECT_EQ(ShownIndexes(), Range(5, 24));
    ExpectShownViewsMatchTheirCells();

    view->ClearActive();
    EXPECT_TRUE(view->activeCellViews().empty());
    EXPECT_EQ(view->GetCellViewAtDataIndex(10), nullptr);
    // Clearing gives views back without destroying them, so the pool now holds as many as were
    // ever created.
    EXPECT_EQ(view->pooledCount(), static_cast<std::size_t>(view->createdCellViewCount()));

    list->count = 0;
    view->ReloadData();
    EXPECT_TRUE(view->activeCellViews().empty());
    // An empty list is shorter than its viewport, and the range must be 0 rather than -1000.
    EXPECT_FLOAT_EQ(view->scrollSize(), 0);
    view->JumpToDataIndex(3);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0) << "a jump in an empty list goes nowhere";
}

TEST_F(ScrollViewTest, AJumpPutsThePointOfTheCellAtThePointOfTheViewportWithinTheEnds) {
    // 50 cells of 100, 10 apart, 20 of padding at each end: cell i starts at 20 + 110 i;
    // the content is 20 + 50 * 100 + 49 * 10 + 20 = 5530 long, the range 4530.
    struct Case {
        // May lie outside the list: -3 is expected to end at the start and 400 at the end.
        int dataIndex;
        // Fractions from 0 to 1, the first of the viewport and the second of the cell. The target
        // is the cell's start plus cellOffset times its size, minus scrollerOffset times the
        // viewport: cell 20 centred gives 2220 + 50 - 500 = 1770.
        float scrollerOffset, cellOffset;
        // Counts half the gap on either side as part of the cell. The start of cell 5 moves from
        // 570 to 565, while the middle of a cell stays where it was.
        bool useSpacing;
        ScrollDirection direction;
        // Already clamped to the range: cell 1 centred would be 130 + 50 - 500 = -320, so 0 is
        // expected.
        float expected;
    };
    const Case cases[] = {
        {5, 0, 0, false, ScrollDirection::Vertical, 570},
        {5, 0, 0, true, ScrollDirection::Vertical, 565},
        {20, 0.5f, 0.5f, false, ScrollDirection::Vertical, 2220 + 50 - 500},
        {20, 0.5f, 0.5f, true, ScrollDirection::Vertical, 2220 + 50 - 500},
        {20, 1, 1, false, ScrollDirection::Vertical, 2220 + 100 - 1000},
        {49, 0, 0, true, ScrollDirection::Vertical, 4530},
        {-3, 0, 0, true, ScrollDirection::Vertical, 0},
        {400, 0.5f, 0.5f, true, ScrollDirection::Vertical, 4530},
        {1, 0.5f, 0.5f, true, ScrollDirection::Vertical, 0},
        // Across, the viewport is 600 wide.
        {20, 0.5f, 0.5f, true, ScrollDirection::Horizontal, 2220 + 50 - 300},
        {5, 0, 0, false, ScrollDirection::Horizontal, 570},
    };
    list->count = 50;
    // Spacing and padding are set before the reload in the loop, which lays the cells out with
    // them.
    view->SetSpacing(10);
    view->SetPadding({20, 20, 20, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.dataIndex) + " offsets " + std::to_string(c.scrollerOffset) + "/" +
                     std::to_string(c.cellOffset) + (c.direction == ScrollDirection::Horizontal ? " across" : ""));
        view->SetScrollDirection(c.direction);
        // The reload lays the cells out along the new direction and returns to the start, so no
        // case depends on where the one before it ended.
        view->ReloadData();
        view->JumpToDataIndex(c.dataIndex, c.scrollerOffset, c.cellOffset, c.useSpacing);
        EXPECT_FLOAT_EQ(view->scrollPosition(), c.expected);
        int clamped = std::clamp(c.dataIndex, 0, 49);
        EXPECT_NE(view->GetCellViewAtDataIndex(clamped), nullptr) << "the cell is in view";
    }
}

TEST_F(ScrollViewTest, AnAnimatedJumpEasesThereAndAPressCutsItShort) {
    view->ReloadData();
    int completed = 0;
    view->JumpToDataIndex(50, 0, 0, false, 0.5f, Ease::InOutSine, [&] { ++completed; });
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0) << "it starts with the next frame";
    // Steps are sixtieths of a second, so 15 of them are half of the 0.5 seconds and the list is
    // still under way.
    Step(15);
    EXPECT_GT(view->scrollPosition(), 0);
    EXPECT_LT(view->scrollPosition(), 5000);
    EXPECT_EQ(completed, 0);
    // With the time scale at 0 a jump on scaled time would freeze here and never reach 5000.
    runtime.SetTimeScale(0);
    Step(20);
    EXPECT_FLOAT_EQ(view->scrollPosition(), 5000) << "on unscaled time";
    EXPECT_EQ(completed, 1);
    ExpectShownViewsMatchTheirCells();
    runtime.SetTimeScale(1);

    view->JumpToDataIndex(0, 0, 0, false, 0.5f, Ease::Linear, [&] { ++completed; });
    Step(10);
    float cut = view->scrollPosition();
    EXPECT_LT(cut, 5000);
    Input::Of(runtime).QueuePointerDown(ScreenPointOf({0, 0}));
    // The jump had 20 frames left, so 40 would have finished it. The count staying at 1 shows that
    // a jump cut short does not call its completion callback.
    Step(40);
    EXPECT_FLOAT_EQ(view->scrollPosition(), cut) << "the press stopped it";
    EXPECT_EQ(completed, 1);
    Input::Of(runtime).QueuePointerUp(ScreenPointOf({0, 0}));
    Step();
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithTheFingerAndItGlidesOnAfterwards) {
    view->ReloadData();
    int clicks = 0;
    // The cells are the buttons of a real list; pressing one and dragging still scrolls.
    ScrollCellView* pressed = view->GetCellViewAtDataIndex(5);
    pressed->gameObject().AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    Input& input = Input::Of(runtime);
    Vector2 at = ScreenPointOf({0, 0});
    input.QueuePointerDown(at);
    Step();
    // The move is spread over ten frames so that a speed can be measured: 40 pixels a frame at 60
    // frames a second is 2400 units a second.
    for (int frame = 0; frame < 10; ++frame) {
        at.y += 40;
        input.QueuePointerMove(at);
        Step();
    }
    EXPECT_TRUE(view->isDragging());
    EXPECT_FLOAT_EQ(view->scrollPosition(), 400) << "finger up 400 pixels, content up 400 units";
    ExpectShownViewsMatchTheirCells();
    input.QueuePointerUp(at);
    Step();
    // The press became a drag, so the button under it must not report a click.
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(view->velocity(), 1000) << "2400 units a second when released";
    Step(30);
    float glided = view->scrollPosition();
    EXPECT_GT(glided, 800);
    // Ten seconds are ample for the glide to die out, and it should do so before the end of the
    // list at 9000.
    Step(600);
    EXPECT_FALSE(view->isMoving());
    EXPECT_GT(view->scrollPosition(), glided);
    EXPECT_LT(view->scrollPosition(), view->scrollSize());
    ExpectShownViewsMatchTheirCells();

    // Without inertia it stops where the finger leaves it.
    view->SetInertia(false);
    float before = view->scrollPosition();
    // Press, move and release are queued with no frame between them, so even the shortest flick
    // must move the list by the full 200.
    input.QueuePointerDown(ScreenPointOf({0, 0}));
    input.QueuePointerMove(ScreenPointOf({0, 200}));
    input.QueuePointerUp(ScreenPointOf({0, 200}));
    Step(30);
    EXPECT_FLOAT_EQ(view->scrollPosition(), before + 200);
}

TEST_F(ScrollViewTest, PastAnEndADragMeetsResistanceAndSpringsBack) {
    view->ReloadData();
    Input& input = Input::Of(runtime);
    input.QueuePointerDown(ScreenPointOf({0, 0}));
    // The pointer ends 100 units below the viewport's lower edge at -500, so a drag must go on
    // outside the list. Without resistance the position would be -600.
    input.QueuePointerMove(ScreenPointOf({0, -600}));
    Step();
    float pulled = view->scrollPosition();
    EXPECT_LT(pulled, -100) << "pulled past the start";
    EXPECT_GT(pulled, -600) << "but less far than the finger went";
    EXPECT_EQ(view->GetCellViewAtDataIndex(0)->dataIndex(), 0);
    input.QueuePointerUp(ScreenPointOf({0, -600}));
    Step(60);
    // Compared with exactly 0: the spring has to settle on the end and not merely come near it.
    EXPECT_FLOAT_EQ(view->scrollPosition(), 0);
    EXPECT_FALSE(view->isMoving());

    // Not elastic: held at the end.
    view->SetElastic(false);
    view->SetScrollPosition(view->scrollSize());
    input.QueuePointerDown(ScreenPointOf({0, 0}));
    input.QueuePointerMove(ScreenPointOf({0, 600}));
    Step();
    EXPECT_FLOAT_EQ(view->scrollPosition(), view->scrollSize());
    input.QueuePointerUp(ScreenPointOf({0, 600}));
    Step(30);
    EXPECT_FLOAT_EQ(view->scrollPosition(), view->scrollSize());
}

TEST_F(ScrollViewTest, AResizedViewportShowsTheCellsThatNowFit) {
    view->ReloadData();
    auto& viewport = static_cast<RectTransform&>(view->transform());
    // No reload follows: the view must notice its new size during the next frame. 500 units hold
    // five cells, and 1500 hold fifteen, more than the ten views made at first.
    viewport.SetSizeDelta({600, 500});
    Step();
    EXPECT_EQ(ShownIndexes(), Range(0, 4));
    viewport.SetSizeDelta({600, 1500});
    Step();
    EXPECT_EQ(ShownIndexes(), Range(0, 14));
    ExpectShownViewsMatchTheirCells();
}

TEST_F(ScrollViewTest, ATemplateWithoutACellViewIsReportedAndItsCellsStayEmpty) {
    ObjectTemplate plain;
    plain.SetName("PlainBox");
    plain.root.name = "PlainBox";
    plain.root.createTransform = [] { return std::make_unique<RectTransform>(); };
    list->cellTemplate = &plain;
    list->count = 3;
    // Each of the three requests gives null to the data source, which hands it back, so no cell
    // gets a view.
    view->ReloadData();
    EXPECT_TRUE(view->activeCellViews().empty());
    bool reported = false;
    for (const auto& entry : Log::Entries()) {
        reported = reported || entry.text.find("'PlainBox' has no ScrollCellView") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    // Destruction takes effect with the frame, so the children are counted after a step.
    Step();
    EXPECT_EQ(view->container()->childCount(), 0) << "the stray object is destroyed";
}
