#pragma once

#include "engine/core/PointerEventData.h"

namespace tarn {

// A component that also implements this receives drags of presses that go down on its object or
// below it (see PointerDispatcher). A component type opts in by deriving from it as well.
class DragHandler {
public:
    virtual ~DragHandler() = default;

    // The press went down; a drag may follow (a scroll view stops its glide here).
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    // `event.delta` is the movement since the previous drag hook.
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace tarn
