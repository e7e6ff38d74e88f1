/*
 * Hands the configured container to the configured adapter when In_ScrollerSetNewList_Set is
 * called, or logs the first of the two found missing and leaves the adapter's list as it was.
 */
#include "Scroller_Extension/ScrollerNewList.h"

#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"

namespace Scroller_Game {

void ScrollerNewList::In_ScrollerSetNewList_Set() {
    if (!scrollerNewList) {
        GameLogger::LogColor("scrollerNewList Null : ", ColorLogger::Rede63900, {gameObject().name()});
        return;
    }
    // Tested before the call because an adapter given null drops the list it had: both
    // ScrollerGrid and ScrollerSimple clear their cells before they look at the container.
    if (!scrollDataContainer) {
        GameLogger::LogColor("scrollDataContainer Null : ", ColorLogger::Rede63900, {gameObject().name()});
        return;
    }
    scrollerNewList->NewList(scrollDataContainer.get());
}

}  // namespace Scroller_Game

TARN_REFLECT(Scroller_Game::ScrollerNewList, "ScrollerNewList") {
    using Scroller_Game::ScrollerNewList;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("scrollDataContainer", &ScrollerNewList::scrollDataContainer)
        .Field("scrollerNewList", &ScrollerNewList::scrollerNewList)
        .Operation("In_ScrollerSetNewList_Set", &ScrollerNewList::In_ScrollerSetNewList_Set);
}
