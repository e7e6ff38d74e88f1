#pragma once

#include <any>

#include "engine/scroll/ScrollCellView.h"

namespace Scroller_Game {

// One item view of a scroll list (a level tile). It is a cell view of the scroll view, so it has
// a cell index and a data index; in a grid the row sets its cell index to its place in the flat list.
class UIScrollItem : public tarn::ScrollCellView {
public:
    // Shows one item; `data` is one entry of the container's list.
    virtual void Setup(const std::any& data) = 0;
    // Told when this item is the start item after a reload (ScrollerSimple).
    virtual void CellViewSelected() {}
};

}  // namespace Scroller_Game
