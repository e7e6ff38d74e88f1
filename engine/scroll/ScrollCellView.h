#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

class ScrollView;

// The component at the root of a cell view template of a ScrollView. The scroll view sets the two
// indices after its data source has handed the view over; without looping they are the same.
// A view is recycled by the template it was made from: deactivated when it leaves the visible
// range, and handed out again (active, placed anew) by ScrollView::GetCellView for that template.
class ScrollCellView : public Component {
    TARN_REFLECTABLE;

public:
    int cellIndex() const { return _cellIndex; }
    void SetCellIndex(int index) { _cellIndex = index; }
    int dataIndex() const { return _dataIndex; }
    void SetDataIndex(int index) { _dataIndex = index; }
    // Shown by the scroll view right now (not waiting in its pool).
    bool isActiveCell() const { return _activeCell; }
    const ObjectTemplate* sourceTemplate() const { return _sourceTemplate.get(); }

    // Called by ScrollView::RefreshActiveCellViews; does nothing by default.
    virtual void RefreshCellView() {}

private:
    friend class ScrollView;

    int _cellIndex = -1;
    int _dataIndex = -1;
    bool _activeCell = false;
    Ref<ObjectTemplate> _sourceTemplate;
};

}  // namespace tarn
