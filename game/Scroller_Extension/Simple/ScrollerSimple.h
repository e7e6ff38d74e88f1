/*
 * Acts as the scroll view's data source from its own copy of the list, so entries added to or
 * removed from the container stay unseen until NewList runs again. The setters only store their
 * values: a container given to SetDataContainer is not read until NewList receives it, and a
 * scroll view given to SetScroller gets this object as its data source in Start.
 */
#pragma once

#include <any>
#include <vector>

#include "Scroller_Extension/IScrollerDataContainer.h"
#include "Scroller_Extension/IScrollerNewList.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"
#include "engine/scroll/ScrollView.h"
#include "engine/scroll/ScrollViewDataSource.h"

namespace Scroller_Game {

// Shows a flat list with one UIScrollItem per scroll-view cell. After a reload the start item,
// when it is in view at the end of that frame, is told CellViewSelected.
class ScrollerSimple : public Tarn_Auto_Inject_Components::AutoInjectComponents,
                       public tarn::ScrollViewDataSource,
                       public IScrollerNewList {
    TARN_REFLECTABLE;

public:
    void Start() override;

    void NewList(IScrollerDataContainer* scrollerDataContainer) override;
    // Call it after NewList to show the new list. It invokes onReloadStartDataIndexEvent even when
    // no scroll view is set.
    void In_ScrollerSimple_ReloadData();
    void JumpToDataIndex(int jumpIndex);
    void In_ScrollerSimple_ClearActive();

    int GetNumberOfCells(tarn::ScrollView& scrollView) override;
    // Gives widthItem whatever the index, so the cells share one size.
    float GetCellViewSize(tarn::ScrollView& scrollView, int dataIndex) override;
    tarn::ScrollCellView* GetCellView(tarn::ScrollView& scrollView, int dataIndex, int cellIndex) override;

    // The reference lasts as long as this object, but NewList replaces the entries behind it.
    const std::vector<std::any>& CellItems() const { return _cellItems; }
    tarn::CallbackList<int>& OnReloadStartDataIndexEvent() { return onReloadStartDataIndexEvent; }
    void SetScroller(tarn::ScrollView* view) { scroller = view; }
    void SetScrollItemPrefab(tarn::ObjectTemplate* prefab) { scrollItemPrefab = prefab; }
    void SetDataContainer(tarn::Object* container) { dataContainer.Set(container); }
    void SetStartDataIndex(int index) { startDataIndex = index; }
    void SetWidthItem(float width) { widthItem = width; }

private:
    tarn::Routine SelectStartItemRoutine();

    // When true, Start loads dataContainer and reloads by itself; when false, the list stays empty
    // until NewList is called.
    bool isCreateScrollStartMethod = false;
    int startDataIndex = 0;
    float widthItem = 200;
    tarn::Ref<tarn::ObjectTemplate> scrollItemPrefab;
    tarn::Ref<tarn::ScrollView> scroller;
    tarn::InterfaceSlot<IScrollerDataContainer> dataContainer;
    tarn::CallbackList<int> onReloadStartDataIndexEvent;
    std::vector<std::any> _cellItems;
};

}  // namespace Scroller_Game
