#pragma once

namespace tarn {

class ScrollCellView;
class ScrollView;

// What a ScrollView asks of the list it shows. It asks again only on ReloadData (the count and
// the sizes) and when a cell comes into view (the cell view).
class ScrollViewDataSource {
public:
    virtual ~ScrollViewDataSource() = default;

    virtual int GetNumberOfCells(ScrollView& scrollView) = 0;
    // The cell's extent along the scroll direction, in the scroll view's units.
    virtual float GetCellViewSize(ScrollView& scrollView, int dataIndex) = 0;
    // A view for the cell, normally from scrollView.GetCellView(template), set up for this data
    // index in full (a recycled view still shows what it showed last). nullptr leaves the cell empty.
    virtual ScrollCellView* GetCellView(ScrollView& scrollView, int dataIndex, int cellIndex) = 0;
};

}  // namespace tarn
