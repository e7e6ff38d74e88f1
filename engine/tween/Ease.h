#pragma once

#include <cstdint>
#include <string_view>

#include "engine/reflect/EnumEntries.h"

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

}  // namespace tarn

// Content names an ease by its enumerator ("OutQuad").
TARN_REFLECT_ENUM(tarn::Ease, {"Linear", tarn::Ease::Linear},
                  {"InSine", tarn::Ease::InSine},
                  {"OutSine", tarn::Ease::OutSine},
                  {"InOutSine", tarn::Ease::InOutSine},
                  {"InQuad", tarn::Ease::InQuad},
                  {"OutQuad", tarn::Ease::OutQuad},
                  {"InOutQuad", tarn::Ease::InOutQuad},
                  {"InCubic", tarn::Ease::InCubic},
                  {"OutCubic", tarn::Ease::OutCubic},
                  {"InOutCubic", tarn::Ease::InOutCubic},
                  {"InQuart", tarn::Ease::InQuart},
                  {"OutQuart", tarn::Ease::OutQuart},
                  {"InOutQuart", tarn::Ease::InOutQuart},
                  {"InQuint", tarn::Ease::InQuint},
                  {"OutQuint", tarn::Ease::OutQuint},
                  {"InOutQuint", tarn::Ease::InOutQuint},
                  {"InExpo", tarn::Ease::InExpo},
                  {"OutExpo", tarn::Ease::OutExpo},
                  {"InOutExpo", tarn::Ease::InOutExpo},
                  {"InCirc", tarn::Ease::InCirc},
                  {"OutCirc", tarn::Ease::OutCirc},
                  {"InOutCirc", tarn::Ease::InOutCirc},
                  {"InBack", tarn::Ease::InBack},
                  {"OutBack", tarn::Ease::OutBack},
                  {"InOutBack", tarn::Ease::InOutBack},
                  {"InElastic", tarn::Ease::InElastic},
                  {"OutElastic", tarn::Ease::OutElastic},
                  {"InOutElastic", tarn::Ease::InOutElastic},
                  {"InBounce", tarn::Ease::InBounce},
                  {"OutBounce", tarn::Ease::OutBounce},
                  {"InOutBounce", tarn::Ease::InOutBounce})

namespace tarn {

constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress at `t`; below 0 gives 0, above 1 gives 1.
float Evaluate(Ease ease, float t);

// The enumerator's own name ("InOutQuad"); "?" for a value outside the enumeration.
std::string_view EaseName(Ease ease);

}  // namespace tarn
