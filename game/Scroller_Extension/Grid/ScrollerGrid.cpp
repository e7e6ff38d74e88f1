/*
 * Cuts a container's flat list into rows and answers the scroll view's questions about them, one
 * cell per row. Start makes this object the view's data source; NewList and OnNewScroller fill
 * _gridData, which supplies a row's contents, and _cellItems, of which the length alone is used,
 * as the row count. Cutting does not refresh the view, so NewList needs an OnReloadData after it,
 * while OnNewScroller does both.
 */
#include "Scroller_Extension/Grid/ScrollerGrid.h"

#include <cmath>

#include "Scroller_Extension/Grid/UIScrollGridItem.h"
#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"

namespace Scroller_Game {

// Rounding the division up gives a short last row its place: 7 items at 3 per row make ceil(2.33)
// = 3 rows, of 3, 3 and 1. An empty list, or a perRow of 0 or less, gives no rows.
std::vector<std::vector<std::any>> ScrollerGrid::CutRows(const std::vector<std::any>& flat, int perRow) {
    std::vector<std::vector<std::any>> rows;
    if (perRow <= 0) return rows;
    const int count = static_cast<int>(flat.size());
    const int rowCount = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(perRow)));
    for (int r = 0; r < rowCount; ++r) {
        rows.emplace_back();
        for (int c = 0; c < perRow; ++c) {
            int index = r * perRow + c;
            if (index >= count) return rows;
            rows[static_cast<std::size_t>(r)].push_back(flat[static_cast<std::size_t>(index)]);
        }
    }
    return rows;
}

int ScrollerGrid::RowOfItem(int jumpIndex, int perRow) {
    if (perRow <= 0) return 0;
    float exact = static_cast<float>(jumpIndex) / static_cast<float>(perRow);
    float lower = std::floor(exact);
    float fraction = exact - lower;
    int row = static_cast<int>(lower);
    // A half goes up only from an odd row: at 2 per row, index 3 gives 1.5 and row 2, while index
    // 5 gives 2.5 and stays at row 2.
    if (fraction > 0.5f || (fraction == 0.5f && row % 2 != 0)) ++row;
    return row;
}

void ScrollerGrid::Start() {
    // The data source is set before the optional first load, because the reload needs it to get
    // its cells.
    if (scroller) scroller->SetDataSource(this);
    if (isCreateScrollStartMethod) {
        NewList(dataContainer.get());
        OnReloadData();
    }
}

void ScrollerGrid::CutFromContainer() {
    const std::vector<std::any>& flat = dataContainer->ScrollerDataContainer();
    _gridData = CutRows(flat, numberOfCellsPerRow);
    // One entry is kept per row, not per item, so that GetNumberOfCells answers in rows: 7 items
    // at 3 per row leave 3 entries. This appends, so callers clear _cellItems first.
    for (std::size_t r = 0; r < _gridData.size() && r < flat.size(); ++r) _cellItems.push_back(flat[r]);
}

void ScrollerGrid::NewList(IScrollerDataContainer* scrollerDataContainer) {
    dataContainer.Set(dynamic_cast<tarn::Object*>(scrollerDataContainer));
    _cellItems.clear();
    // With no container the cell count stays 0, though _gridData keeps its former rows.
    if (!dataContainer) {
        GameLogger::LogColor("scrollDataContainerSO Null ", ColorLogger::Rede60000, {gameObject().name()});
        return;
    }
    CutFromContainer();
}

void ScrollerGrid::OnReloadData() {
    if (scroller) {
        scroller->ReloadData(0);
        scroller->JumpToDataIndex(startDataIndex, 0, 0);
    }
    onReloadStartDataIndexEvent.Invoke(startDataIndex);
}

void ScrollerGrid::OnNewScroller() {
    _cellItems.clear();
    if (!dataContainer) {
        GameLogger::LogColor("scrollDataContainerSO Null ", ColorLogger::Rede60000, {gameObject().name()});
        return;
    }
    CutFromContainer();
    OnReloadData();
}

void ScrollerGrid::OnJumpToDataIndex(int jumpIndex) {
    if (!scroller) return;
    scroller->JumpToDataIndex(RowOfItem(jumpIndex, numberOfCellsPerRow), 0.5f, 0.5f);
}

void ScrollerGrid::In_ScrollerSimple_ClearActive() {
    if (scroller) scroller->ClearActive();
}

int ScrollerGrid::GetNumberOfCells(tarn::ScrollView&) { return static_cast<int>(_cellItems.size()); }

float ScrollerGrid::GetCellViewSize(tarn::ScrollView&, int) { return heightItem; }

tarn::ScrollCellView* ScrollerGrid::GetCellView(tarn::ScrollView& scrollView, int dataIndex, int) {
    if (!gridItemPrefab || dataIndex < 0 || dataIndex >= static_cast<int>(_gridData.size())) return nullptr;
    auto* row = dynamic_cast<UIScrollGridItem*>(scrollView.GetCellView(*gridItemPrefab));
    if (!row) return nullptr;
    // The index goes in before Setup, which numbers the row's items from it.
    row->SetCellIndex(dataIndex);
    row->Setup(_gridData[static_cast<std::size_t>(dataIndex)], numberOfCellsPerRow);
    return row;
}

}  // namespace Scroller_Game

TARN_REFLECT(Scroller_Game::ScrollerGrid, "ScrollerGrid") {
    using Scroller_Game::ScrollerGrid;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("isCreateScrollStartMethod", &ScrollerGrid::isCreateScrollStartMethod)
        .Field("numberOfCellsPerRow", &ScrollerGrid::numberOfCellsPerRow)
        .Field("startDataIndex", &ScrollerGrid::startDataIndex)
        .Field("heightItem", &ScrollerGrid::heightItem)
        .Field("gridItemPrefab", &ScrollerGrid::gridItemPrefab)
        .Field("scroller", &ScrollerGrid::scroller)
        .Field("dataContainer", &ScrollerGrid::dataContainer)
        .Field("onReloadStartDataIndexEvent", &ScrollerGrid::onReloadStartDataIndexEvent)
        .Operation("OnReloadData", &ScrollerGrid::OnReloadData)
        .Operation("OnNewScroller", &ScrollerGrid::OnNewScroller)
        .Operation("OnJumpToDataIndex", &ScrollerGrid::OnJumpToDataIndex)
        .Operation("In_ScrollerSimple_ClearActive", &ScrollerGrid::In_ScrollerSimple_ClearActive);
}
