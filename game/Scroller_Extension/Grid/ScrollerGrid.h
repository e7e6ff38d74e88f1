#pragma once

#include <any>
#include <vector>

#include "Scroller_Extension/IScrollerDataContainer.h"
#include "Scroller_Extension/IScrollerNewList.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"
#include "engine/scroll/ScrollView.h"
#include "engine/scroll/ScrollViewDataSource.h"

namespace Scroller_Game {

// Shows a flat list as a grid: one scroll-view cell per row of numberOfCellsPerRow items, each
// row a UIScrollGridItem. The rows are cut when a list is given (NewList, OnNewScroller) and shown
// at the next reload.
class ScrollerGrid : public Tarn_Auto_Inject_Components::AutoInjectComponents,
                     public tarn::ScrollViewDataSource,
                     public IScrollerNewList {
    TARN_REFLECTABLE;

public:
    void Start() override;

    void NewList(IScrollerDataContainer* scrollerDataContainer) override;
    void OnReloadData();
    void OnNewScroller();
    void OnJumpToDataIndex(int jumpIndex);
    void In_ScrollerSimple_ClearActive();

    int GetNumberOfCells(tarn::ScrollView& scrollView) override;
    float GetCellViewSize(tarn::ScrollView& scrollView, int dataIndex) override;
    tarn::ScrollCellView* GetCellView(tarn::ScrollView& scrollView, int dataIndex, int cellIndex) override;

    // Rows of `perRow` items out of a flat list; the last row may be short.
    static std::vector<std::vector<std::any>> CutRows(const std::vector<std::any>& flat, int perRow);
    // jumpIndex / perRow in floating point, to the nearest integer, halves to the even neighbour.
    static int RowOfItem(int jumpIndex, int perRow);

    const std::vector<std::vector<std::any>>& GridData() const { return _gridData; }
    int CellItemCount() const { return static_cast<int>(_cellItems.size()); }
    tarn::CallbackList<int>& OnReloadStartDataIndexEvent() { return onReloadStartDataIndexEvent; }

    void SetScroller(tarn::ScrollView* view) { scroller = view; }
    void SetGridItemPrefab(tarn::ObjectTemplate* prefab) { gridItemPrefab = prefab; }
    void SetDataContainer(tarn::Object* container) { dataContainer.Set(container); }
    void SetNumberOfCellsPerRow(int perRow) { numberOfCellsPerRow = perRow; }
    void SetStartDataIndex(int index) { startDataIndex = index; }
    void SetHeightItem(float height) { heightItem = height; }

private:
    void CutFromContainer();

    bool isCreateScrollStartMethod = false;
    int numberOfCellsPerRow = 3;
    int startDataIndex = 0;
    float heightItem = 200;
    tarn::Ref<tarn::ObjectTemplate> gridItemPrefab;
    tarn::Ref<tarn::ScrollView> scroller;
    tarn::InterfaceSlot<IScrollerDataContainer> dataContainer;
    tarn::CallbackList<int> onReloadStartDataIndexEvent;
    std::vector<std::any> _cellItems;
    std::vector<std::vector<std::any>> _gridData;
};

}  // namespace Scroller_Game
