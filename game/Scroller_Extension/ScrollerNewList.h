#pragma once

#include "Scroller_Extension/IScrollerDataContainer.h"
#include "Scroller_Extension/IScrollerNewList.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"

namespace Scroller_Game {

// Pushes a data container into a scroll adapter from a CallbackList. No reload follows: the
// adapter shows the new list at its next reload.
class ScrollerNewList : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void In_ScrollerSetNewList_Set();

    void SetScrollDataContainer(tarn::Object* container) { scrollDataContainer.Set(container); }
    void SetScrollerNewList(tarn::Object* adapter) { scrollerNewList.Set(adapter); }

private:
    tarn::InterfaceSlot<IScrollerDataContainer> scrollDataContainer;
    tarn::InterfaceSlot<IScrollerNewList> scrollerNewList;
};

}  // namespace Scroller_Game
