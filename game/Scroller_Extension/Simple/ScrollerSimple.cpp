/*
 * Copies a container's list into _cellItems and serves it to the scroll view, one item view per
 * entry. Start registers the data source and, when isCreateScrollStartMethod is set, also loads
 * and reloads; otherwise NewList must be followed by In_ScrollerSimple_ReloadData for the new list
 * to show. That reload also jumps to startDataIndex and starts the routine that later tells the
 * start item it is selected.
 */
#include "Scroller_Extension/Simple/ScrollerSimple.h"

#include "Scroller_Extension/UIScrollItem.h"
#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"

namespace Scroller_Game {

void ScrollerSimple::Start() {
    if (scroller) scroller->SetDataSource(this);
    if (isCreateScrollStartMethod) {
        NewList(dataContainer.get());
        In_ScrollerSimple_ReloadData();
    }
}

void ScrollerSimple::NewList(IScrollerDataContainer* scrollerDataContainer) {
    dataContainer.Set(dynamic_cast<tarn::Object*>(scrollerDataContainer));
    // Cleared before the container is tested, so a null container leaves an empty list rather than
    // the old one.
    _cellItems.clear();
    if (!dataContainer) {
        GameLogger::LogColor("scrollDataContainerSO Null ", ColorLogger::Rede60000, {gameObject().name()});
        return;
    }
    for (const std::any& item : dataContainer->ScrollerDataContainer()) _cellItems.push_back(item);
}

void ScrollerSimple::In_ScrollerSimple_ReloadData() {
    if (scroller) {
        scroller->ReloadData(0);
        scroller->JumpToDataIndex(startDataIndex, 0, 0);
    }
    // The routine waits for the end of the frame, so listeners of onReloadStartDataIndexEvent run
    // before the item is told CellViewSelected.
    StartRoutine(SelectStartItemRoutine());
    onReloadStartDataIndexEvent.Invoke(startDataIndex);
}

tarn::Routine ScrollerSimple::SelectStartItemRoutine() {
    co_await tarn::WaitForEndOfFrame{};
    // The scroll view may have gone away during the wait, so it is tested again.
    if (!scroller) co_return;
    auto* item = dynamic_cast<UIScrollItem*>(scroller->GetCellViewAtDataIndex(startDataIndex));
    // The cast gives null when there is no view at startDataIndex or the view is not a
    // UIScrollItem; comparing the data index keeps a view that holds another entry from being
    // selected.
    if (item && item->dataIndex() == startDataIndex) item->CellViewSelected();
}

void ScrollerSimple::JumpToDataIndex(int jumpIndex) {
    if (scroller) scroller->JumpToDataIndex(jumpIndex, 0.5f, 0.5f);
}

void ScrollerSimple::In_ScrollerSimple_ClearActive() {
    if (scroller) scroller->ClearActive();
}

int ScrollerSimple::GetNumberOfCells(tarn::ScrollView&) { return static_cast<int>(_cellItems.size()); }

float ScrollerSimple::GetCellViewSize(tarn::ScrollView&, int) { return widthItem; }

tarn::ScrollCellView* ScrollerSimple::GetCellView(tarn::ScrollView& scrollView, int dataIndex, int) {
    // An index outside the list gets no view, which also keeps the lookup in _cellItems within
    // bounds.
    if (!scrollItemPrefab || dataIndex < 0 || dataIndex >= static_cast<int>(_cellItems.size())) return nullptr;
    auto* item = dynamic_cast<UIScrollItem*>(scrollView.GetCellView(*scrollItemPrefab));
    if (!item) return nullptr;
    item->Setup(_cellItems[static_cast<std::size_t>(dataIndex)]);
    return item;
}

}  // namespace Scroller_Game

TARN_REFLECT(Scroller_Game::ScrollerSimple, "ScrollerSimple") {
    using Scroller_Game::ScrollerSimple;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("isCreateScrollStartMethod", &ScrollerSimple::isCreateScrollStartMethod)
        .Field("startDataIndex", &ScrollerSimple::startDataIndex)
        .Field("widthItem", &ScrollerSimple::widthItem)
        .Field("scrollItemPrefab", &ScrollerSimple::scrollItemPrefab)
        .Field("scroller", &ScrollerSimple::scroller)
        .Field("dataContainer", &ScrollerSimple::dataContainer)
        .Field("onReloadStartDataIndexEvent", &ScrollerSimple::onReloadStartDataIndexEvent)
        .Operation("In_ScrollerSimple_ReloadData", &ScrollerSimple::In_ScrollerSimple_ReloadData)
        .Operation("JumpToDataIndex", &ScrollerSimple::JumpToDataIndex)
        .Operation("In_ScrollerSimple_ClearActive", &ScrollerSimple::In_ScrollerSimple_ClearActive);
}
