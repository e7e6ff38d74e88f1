#pragma once

#include "engine/reflect/EnumEntries.h"

namespace Timeline {

// Which property of a transform a tween drives.
enum class TransformType : int { Position = 0, Rotation = 1, Scale = 2 };

}  // namespace Timeline

TARN_REFLECT_ENUM(Timeline::TransformType, {"Position", Timeline::TransformType::Position},
                  {"Rotation", Timeline::TransformType::Rotation}, {"Scale", Timeline::TransformType::Scale});
