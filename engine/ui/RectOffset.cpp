/*
 * Registers the four stored sides for reflection; the horizontal and vertical sums are derived and
 * left out.
 */
#include "engine/ui/RectOffset.h"

#include "engine/reflect/Reflect.h"

TARN_REFLECT(tarn::RectOffset, "RectOffset") {
    using tarn::RectOffset;
    type.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}
