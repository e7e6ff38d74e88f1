/*
 * Registers ScrollCellView for reflection with Component as its base.
 */
#include "engine/scroll/ScrollCellView.h"

TARN_REFLECT(tarn::ScrollCellView, "ScrollCellView") { type.Base<tarn::Component>(); }
