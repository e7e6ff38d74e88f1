#pragma once

#include <any>
#include <vector>

namespace Scroller_Game {

// Something that supplies a flat list of items to a scroll adapter; each item is whatever the
// item views expect (boxed copies of records).
class IScrollerDataContainer {
public:
    virtual ~IScrollerDataContainer() = default;

    virtual const std::vector<std::any>& ScrollerDataContainer() = 0;
};

}  // namespace Scroller_Game
