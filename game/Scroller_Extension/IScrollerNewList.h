#pragma once

#include "Scroller_Extension/IScrollerDataContainer.h"

namespace Scroller_Game {

// A scroll adapter that accepts a new data container; the caller reloads when it wants it shown.
class IScrollerNewList {
public:
    virtual ~IScrollerNewList() = default;

    virtual void NewList(IScrollerDataContainer* scrollerDataContainer) = 0;
};

}  // namespace Scroller_Game
