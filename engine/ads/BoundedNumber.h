#pragma once

#include "engine/reflect/Codecs.h"

namespace tarn {

// Setting values whose range the content loader checks, so a fill rate of 1.5, a negative latency
// or a screen density of 0 is reported with its file and pointer instead of being used.
struct Probability {
    float value = 0;  // 0 to 1
};

struct NonNegative {
    float value = 0;
};

struct Positive {
    float value = 1;
};

template <>
const FieldCodec& CodecFor<Probability>();
template <>
const FieldCodec& CodecFor<NonNegative>();
template <>
const FieldCodec& CodecFor<Positive>();

}  // namespace tarn
