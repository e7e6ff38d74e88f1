/*
 * Registers the abstract item view as a kind of scroll cell view.
 */
#include "Scroller_Extension/UIScrollItem.h"

#include "engine/reflect/Reflect.h"

TARN_REFLECT(Scroller_Game::UIScrollItem, "UIScrollItem") { type.Base<tarn::ScrollCellView>(); }
