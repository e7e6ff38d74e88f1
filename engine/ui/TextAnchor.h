#pragma once

#include "engine/reflect/EnumEntries.h"

namespace tarn {

// A corner, edge middle or centre of a rectangle: text alignment, layout child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::TextAnchor, {"UpperLeft", tarn::TextAnchor::UpperLeft},
                  {"UpperCenter", tarn::TextAnchor::UpperCenter}, {"UpperRight", tarn::TextAnchor::UpperRight},
                  {"MiddleLeft", tarn::TextAnchor::MiddleLeft}, {"MiddleCenter", tarn::TextAnchor::MiddleCenter},
                  {"MiddleRight", tarn::TextAnchor::MiddleRight}, {"LowerLeft", tarn::TextAnchor::LowerLeft},
                  {"LowerCenter", tarn::TextAnchor::LowerCenter}, {"LowerRight", tarn::TextAnchor::LowerRight})

namespace tarn {

// 0, 0.5 or 1 from the left, and from the top.
inline float HorizontalFraction(TextAnchor anchor) { return (static_cast<int>(anchor) % 3) * 0.5f; }
inline float VerticalFraction(TextAnchor anchor) { return (static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace tarn
