#pragma once

#include <any>
#include <vector>

#include "Scroller_Extension/UIScrollItem.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scroll/ScrollCellView.h"

namespace Scroller_Game {

// One grid row of ScrollerGrid: a cell view of the scroll view holding up to
// numberOfCellsPerRow item views, each in its own "Element" child. The items are made on the
// first Setup and reused by every later one; a row lays its elements out through whatever layout
// its template carries (a HorizontalLayoutGroup).
class UIScrollGridItem : public tarn::ScrollCellView {
    TARN_REFLECTABLE;

public:
    // Shows listData[i] in item i, with cell index (this row's cell index x pool size + i), and
    // hides the items past the end of listData.
    void Setup(const std::vector<std::any>& listData, int numberOfCellsPerRow);

    int NumberOfCellsPerRow() const { return numberOfCellsPerRow; }
    const std::vector<tarn::Ref<UIScrollItem>>& ListScrollItems() const { return listScrollItems; }
    void SetScrollItemPrefab(tarn::ObjectTemplate* prefab) { scrollItemPrefab = prefab; }

private:
    tarn::Ref<tarn::ObjectTemplate> scrollItemPrefab;
    int numberOfCellsPerRow = 3;
    std::vector<tarn::Ref<UIScrollItem>> listScrollItems;
};

}  // namespace Scroller_Game
