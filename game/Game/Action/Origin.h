#pragma once

#include "engine/reflect/EnumEntries.h"

namespace Timeline {

// The space a transform tween is expressed in.
enum class Origin : int { World = 0, Local = 1 };

}  // namespace Timeline

TARN_REFLECT_ENUM(Timeline::Origin, {"World", Timeline::Origin::World}, {"Local", Timeline::Origin::Local});
