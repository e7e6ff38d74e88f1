/*
 * Checks how a flat list becomes rows of items in a vertical scroll view. ScrollerGrid cuts the
 * list into rows, the view asks it for one row view per row in sight, and each row view fills a
 * pool of item views and hides the ones it has no data for. NewList only hands over data; a reload
 * puts it on screen. The tests therefore work in the order new list, reload, scroll or jump, and
 * then compare the visible items with the numbers expected at those positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scroller_Extension/Grid/ScrollerGrid.h"
#include "Scroller_Extension/Grid/UIScrollGridItem.h"
#include "Scroller_Extension/ScrollerNewList.h"
#include "ScrollerFixture.h"

using Scroller_Game::ScrollerGrid;
using Scroller_Game::UIScrollGridItem;
using namespace scroller_test;

namespace {

// A grid of rows 200 tall in a view 600 wide and 400 tall: two rows in view.
class ScrollerGridTest : public ScrollerFixture {
protected:
    // The grid gets its view and row template before the first Step, because that step starts it
    // and makes it the view's data source. The listener is in place before any reload, so
    // reloadedAt holds them all.
    void SetUp() override {
        MakeScrollView({600, 400}, tarn::ScrollDirection::Vertical);
        rowTemplate.root.name = "Row";
        rowTemplate.root.createTransform = [] { return std::make_unique<tarn::RectTransform>(); };
        rowTemplate.root.components.push_back({[] { return std::make_unique<UIScrollGridItem>(); },
                                               [this](tarn::Component& row, tarn::InstantiationContext&) {
                                                   // Runs for each row made from the template, so the
                                                   // row knows which template to build its items from.
                                                   // Both templates are fixture members, since the grid
                                                   // and rows are given their addresses.
                                                   static_cast<UIScrollGridItem&>(row).SetScrollItemPrefab(&itemTemplate);
                                               }});
        grid = view->gameObject().AddComponent<ScrollerGrid>();
        grid->SetScroller(view);
        grid->SetGridItemPrefab(&rowTemplate);
        grid->OnReloadStartDataIndexEvent().AddListener([this](int index) { reloadedAt.push_back(index); });
        Step();
    }

    // The shown items, by flat position: what each shows and its cell index.
    struct Shown {
        int cellIndex, data;
        bool operator==(const Shown&) const = default;
    };
    // Goes through the pools of the active rows and skips hidden items, so the pooled leftovers of
    // a short row don't count as shown.
    std::vector<Shown> ShownItems() const {
        std::vector<Shown> shown;
        for (tarn::ScrollCellView* cell : view->activeCellViews()) {
            for (const auto& item : static_cast<UIScrollGridItem*>(cell)->ListScrollItems()) {
                if (item->gameObject().activeInHierarchy()) {
                    shown.push_back({item->cellIndex(), static_cast<NumberItem*>(item.get())->shown});
                }
            }
        }
        return shown;
    }
    // Both ends are included: Flat(3, 6) is the four pairs {3, 3} to {6, 6}. It fits only when the
    // rows are full up to the last one, so that cell index and number agree.
    static std::vector<Shown> Flat(int first, int last) {
        std::vector<Shown> shown;
        for (int i = first; i <= last; ++i) shown.push_back({i, i});
        return shown;
    }

    tarn::ObjectTemplate rowTemplate;
    ScrollerGrid* grid = nullptr;
    std::vector<int> reloadedAt;
};

}  // namespace

// The edge cases are an empty list, a row size larger than the list, and a row size of 0, which
// gives no rows even though there are four items.
TEST(ScrollerGridRowsTest, AFlatListIsCutIntoRowsWithAShortLastRow) {
    struct Case {
        int count, perRow;
        std::vector<std::vector<int>> rows;
    };
    const Case cases[] = {
        {7, 3, {{0, 1, 2}, {3, 4, 5}, {6}}},
        {6, 3, {{0, 1, 2}, {3, 4, 5}}},
        {0, 3, {}},
        {1, 3, {{0}}},
        {3, 1, {{0}, {1}, {2}}},
        {2, 5, {{0, 1}}},
        {4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.perRow) + " per row");
        NumberList flat(c.count);
        std::vector<std::vector<int>> rows;
        for (const auto& row : ScrollerGrid::CutRows(flat.items, c.perRow)) {
            rows.emplace_back();
            for (const std::any& item : row) rows.back().push_back(std::any_cast<int>(item));
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// Nothing sets a row size here, so the test relies on the grid's default of three: 7 items make 3
// rows. At position 200 the view covers 200 to 600, which is rows 1 and 2, or items 3 to 6.
TEST_F(ScrollerGridTest, SevenItemsInRowsOfThreeShowEachItemAtItsFlatPosition) {
    EXPECT_EQ(view->dataSource(), grid) << "the grid feeds the view once started";
    grid->NewList(AddList(7));
    EXPECT_TRUE(view->activeCellViews().empty()) << "a new list shows only at the next reload";
    grid->OnReloadData();
    EXPECT_EQ(view->numberOfCells(), 3);
    EXPECT_EQ(reloadedAt, std::vector<int>{0});
    view->SetScrollPosition(200);
    EXPECT_EQ(ShownItems(), Flat(3, 6)) << "the last row shows its one item and hides the other two";
    auto* lastRow = static_cast<UIScrollGridItem*>(view->GetCellViewAtDataIndex(2));
    // A short row still has a full pool of three. The spare items are switched off, not removed.
    ASSERT_EQ(lastRow->ListScrollItems().size(), 3u);
    EXPECT_FALSE(lastRow->ListScrollItems()[1]->gameObject().activeSelf());
    EXPECT_FALSE(lastRow->ListScrollItems()[2]->gameObject().activeSelf());
    for (const auto& item : lastRow->ListScrollItems()) {
        EXPECT_EQ(item->gameObject().parent()->name(), "Element");
        EXPECT_EQ(item->transform().parent()->parent(), &lastRow->transform());
    }
    // The item's cell index is set before its Setup, so it can show its own number.
    EXPECT_EQ(static_cast<NumberItem*>(lastRow->ListScrollItems()[0].get())->cellIndexAtSetup, 6);
}

// 29 items make 10 rows, 2000 tall, so the scroll range is 1600.
TEST_F(ScrollerGridTest, ARowReusedForAnotherRowShowsNothingOfItsOldItems) {
    grid->NewList(AddList(29));
    grid->OnReloadData();
    EXPECT_EQ(ShownItems(), Flat(0, 5));
    // Down the whole list: row views leave at the top and come back for rows further down.
    for (float at = 0; at <= view->scrollSize(); at += 90) {
        view->SetScrollPosition(at);
        std::vector<Shown> shown = ShownItems();
        for (const Shown& item : shown) EXPECT_EQ(item.data, item.cellIndex) << "at " << at;
    }
    view->SetScrollPosition(view->scrollSize());
    EXPECT_EQ(ShownItems(), Flat(24, 28)) << "rows 8 and 9; the last holds 27 and 28 only";
    EXPECT_LE(view->createdCellViewCount(), 3);

    // Three to a row, then two: the rows keep their pools of three and hide the third item. The
    // cell index counts by the pool, so in row 1 the items showing 2 and 3 have cell indexes 3, 4.
    grid->SetNumberOfCellsPerRow(2);
    grid->OnNewScroller();
    EXPECT_EQ(ShownItems(), (std::vector<Shown>{{0, 0}, {1, 1}, {3, 2}, {4, 3}}));
    auto* first = static_cast<UIScrollGridItem*>(view->GetCellViewAtDataIndex(0));
    EXPECT_EQ(first->ListScrollItems().size(), 3u);
    EXPECT_FALSE(first->ListScrollItems()[2]->gameObject().activeSelf());
}

// The target row is the quotient rounded to the nearest whole number: 4 / 3 = 1.33 gives 1 and 5 /
// 3 = 1.67 gives 2. Ties go to the even row, so 5 / 2 = 2.5 gives 2 while 7 / 2 = 3.5 gives 4.
TEST_F(ScrollerGridTest, AJumpToAnItemCentresItsRowRoundingHalvesToEven) {
    struct Case {
        int jumpIndex, perRow, row;
    };
    const Case cases[] = {
        {4, 3, 1}, {5, 3, 2}, {8, 3, 3}, {0, 3, 0},
        {3, 2, 2}, {1, 2, 0}, {5, 2, 2}, {7, 2, 4}, {9, 2, 4},
    };
    // 60 items make at least 20 rows, so centring row 4, the furthest one used, at 700 is well
    // within the scroll range. Row 0 would need -100 and is held at 0.
    NumberList* list = AddList(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jumpIndex) + " with " + std::to_string(c.perRow) + " per row");
        EXPECT_EQ(ScrollerGrid::RowOfItem(c.jumpIndex, c.perRow), c.row);
        grid->SetNumberOfCellsPerRow(c.perRow);
        grid->NewList(list);
        grid->OnReloadData();
        grid->OnJumpToDataIndex(c.jumpIndex);
        // Row r, 200 tall, centred in the 400 tall view.
        EXPECT_FLOAT_EQ(view->scrollPosition(), std::max(0, 200 * c.row - 100));
    }
}

// The start index counts rows, not items: with three per row, index 2 begins at item 6.
TEST_F(ScrollerGridTest, AReloadStartsAtTheStartRowAndTellsIt) {
    grid->SetStartDataIndex(2);
    grid->NewList(AddList(30));
    grid->OnReloadData();
    EXPECT_EQ(reloadedAt, std::vector<int>{2});
    EXPECT_FLOAT_EQ(view->scrollPosition(), 400) << "row 2 at the top";
    EXPECT_EQ(ShownItems(), Flat(6, 11));
}

TEST_F(ScrollerGridTest, ANewListPushedInShowsAtTheNextReloadAndAMissingOneKeepsTheRows) {
    grid->NewList(AddList(6));
    grid->OnReloadData();
    auto* pusher = runtime.CreateGameObject("Pusher")->AddComponent<Scroller_Game::ScrollerNewList>();
    pusher->In_ScrollerSetNewList_Set();  // neither end set: nothing happens
    pusher->SetScrollerNewList(grid);
    pusher->In_ScrollerSetNewList_Set();  // no container: nothing happens
    EXPECT_EQ(grid->CellItemCount(), 2);
    // Values from 100 up can't be mistaken for the old 0 to 5, so the next two checks show which
    // list is on screen.
    pusher->SetScrollDataContainer(AddList(3, 100));
    pusher->In_ScrollerSetNewList_Set();
    EXPECT_EQ(ShownItems(), Flat(0, 5)) << "the display stays as it was";
    grid->OnReloadData();
    EXPECT_EQ(ShownItems(), (std::vector<Shown>{{0, 100}, {1, 101}, {2, 102}}));

    // A null list sets the cell count to 0 but leaves the cut rows in place. The reload goes by
    // the count, so it ends with no active cells.
    grid->NewList(nullptr);
    EXPECT_EQ(grid->CellItemCount(), 0);
    EXPECT_EQ(grid->GridData().size(), 1u) << "the rows of the last list stay";
    grid->OnReloadData();
    EXPECT_TRUE(view->activeCellViews().empty());
}
