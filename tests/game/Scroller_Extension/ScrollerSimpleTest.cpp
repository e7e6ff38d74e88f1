/*
 * Checks a scroller that gives each list item its own cell in a horizontal view. A reload fills
 * the cells and announces the start index at once, but the start item is selected only when the
 * frame ends, and only if it is still in view. The tests therefore look at the cells both before
 * and after a Step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Scroller_Extension/Simple/ScrollerSimple.h"
#include "ScrollerFixture.h"

using Scroller_Game::ScrollerSimple;
using namespace scroller_test;

namespace {

// A horizontal list of items 200 wide in a view 600 wide: three items in view.
class ScrollerSimpleTest : public ScrollerFixture {
protected:
    // Leaves the scroller started and holding 20 items, but not reloaded: each test sets its start
    // index first and then reloads.
    void SetUp() override {
        MakeScrollView({600, 300}, tarn::ScrollDirection::Horizontal);
        simple = view->gameObject().AddComponent<ScrollerSimple>();
        simple->SetScroller(view);
        simple->SetScrollItemPrefab(&itemTemplate);
        simple->OnReloadStartDataIndexEvent().AddListener([this](int index) { reloadedAt.push_back(index); });
        Step();
        simple->NewList(AddList(20));
    }
    NumberItem* ItemAt(int dataIndex) const { return static_cast<NumberItem*>(view->GetCellViewAtDataIndex(dataIndex)); }
    // Sums over the active cells only, so a selection on a view that has left the display is not
    // counted here.
    int SelectedCount() const {
        int selected = 0;
        for (tarn::ScrollCellView* cell : view->activeCellViews()) selected += static_cast<NumberItem*>(cell)->selected;
        return selected;
    }

    ScrollerSimple* simple = nullptr;
    std::vector<int> reloadedAt;
};

}  // namespace

TEST_F(ScrollerSimpleTest, EachCellShowsOneItemAndTheStartItemIsSelectedAtTheEndOfTheFrame) {
    simple->SetStartDataIndex(5);
    simple->In_ScrollerSimple_ReloadData();
    EXPECT_EQ(reloadedAt, std::vector<int>{5});
    EXPECT_FLOAT_EQ(view->scrollPosition(), 1000) << "item 5 at the left edge";
    // The view spans 1000 to 1600, which is exactly items 5, 6 and 7.
    for (int index : {5, 6, 7}) {
        ASSERT_NE(ItemAt(index), nullptr);
        EXPECT_EQ(ItemAt(index)->shown, index);
    }
    EXPECT_EQ(SelectedCount(), 0) << "not before the frame ends";
    Step();
    EXPECT_EQ(ItemAt(5)->selected, 1);
    EXPECT_EQ(SelectedCount(), 1) << "only the start item";
    Step(3);
    EXPECT_EQ(SelectedCount(), 1) << "once per reload";
}

TEST_F(ScrollerSimpleTest, AStartItemGoneFromViewByTheEndOfTheFrameIsNotSelected) {
    simple->SetStartDataIndex(2);
    simple->In_ScrollerSimple_ReloadData();
    // Taken while the item is in view, so its own counter can still be read after the clear.
    NumberItem* start = ItemAt(2);
    ASSERT_NE(start, nullptr);
    simple->In_ScrollerSimple_ClearActive();
    Step();
    EXPECT_EQ(start->selected, 0);

    simple->In_ScrollerSimple_ReloadData();
    // The range is 20 * 200 - 600 = 3400, where items 17 to 19 show and item 2 is far off to the
    // left.
    view->SetScrollPosition(view->scrollSize());
    Step();
    EXPECT_EQ(SelectedCount(), 0) << "scrolled away before the frame ended";
}

TEST_F(ScrollerSimpleTest, AJumpCentresTheItemAndAMissingContainerEmptiesTheList) {
    simple->In_ScrollerSimple_ReloadData();
    simple->JumpToDataIndex(10);
    // The middle of item 10 is at 2100; taking off half the view width puts the left edge at 1800.
    EXPECT_FLOAT_EQ(view->scrollPosition(), 10 * 200 + 100 - 300);

    simple->NewList(nullptr);
    EXPECT_TRUE(simple->CellItems().empty());
    simple->In_ScrollerSimple_ReloadData();
    EXPECT_TRUE(view->activeCellViews().empty());
}
