#pragma once

#include <cstdint>
#include <string_view>

namespace tarn {

// Easing curves: In starts slow, Out ends slow, InOut does both. Back overshoots, Elastic springs
// and Bounce bounces, so their values leave 0..1 on the way; every curve gives 0 at 0 and 1 at 1.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress at `t`; below 0 gives 0, above 1 gives 1.
float Evaluate(Ease ease, float t);

// The enumerator's own name ("InOutQuad"); "?" for a value outside the enumeration.
std::string_view EaseName(Ease ease);

}  // namespace tarn
