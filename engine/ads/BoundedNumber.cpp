/*
 * Checks numeric settings against a range while content loads, with one codec template serving
 * three wrapper types. Each CodecFor keeps a static codec holding its limits and wording, which
 * Decode, Schema and the error text share. A rejected value is reported through the load scope and
 * yields an empty FieldApply.
 */
#include "engine/ads/BoundedNumber.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tarn {

namespace {

template <class W>
class BoundedCodec final : public FieldCodec {
public:
    BoundedCodec(float min, bool minIncluded, float max, std::string expected)
        : _min(min), _minIncluded(minIncluded), _max(max), _expected(std::move(expected)) {}

    std::string Expected() const override { return _expected; }
    nlohmann::json Schema() const override {
        nlohmann::json out = {{"type", "number"}, {"maximum", _max}};
        // An open lower limit uses the exclusive keyword, so the schema refuses 0 for Positive
        // just as Decode does.
        out[_minIncluded ? "minimum" : "exclusiveMinimum"] = _min;
        return out;
    }

    FieldApply Decode(const nlohmann::json& value, LoadScope& scope, const std::string& pointer) const override {
        float decoded = 0;
        if (!codec_detail::ReadFloat(value, decoded)) {
            scope.Error(pointer, "expected " + _expected + ", got " + JsonKindName(value));
            return {};
        }
        bool belowMin = _minIncluded ? decoded < _min : decoded <= _min;
        // NaN fails every comparison, so only the finite test catches it. For Probability 1 passes
        // and 1.5 is rejected; 0 passes for NonNegative but not for Positive.
        if (!std::isfinite(decoded) || belowMin || decoded > _max) {
            std::ostringstream shown;
            shown << decoded;
            scope.Error(pointer, "expected " + _expected + ", got " + shown.str());
            return {};
        }
        // Captures the number alone, so applying it later needs neither the JSON nor the codec.
        return [decoded](void* field, InstantiationContext&) { static_cast<W*>(field)->value = decoded; };
    }

    nlohmann::json Encode(const void* field, const WriteScope&) const override { return static_cast<const W*>(field)->value; }

private:
    float _min;
    bool _minIncluded;
    float _max;
    std::string _expected;
};

constexpr float kNoLimit = std::numeric_limits<float>::max();

}  // namespace

template <>
const FieldCodec& CodecFor<Probability>() {
    static const BoundedCodec<Probability> codec(0, true, 1, "a number from 0 to 1");
    return codec;
}

template <>
const FieldCodec& CodecFor<NonNegative>() {
    static const BoundedCodec<NonNegative> codec(0, true, kNoLimit, "a number of 0 or more");
    return codec;
}

template <>
const FieldCodec& CodecFor<Positive>() {
    static const BoundedCodec<Positive> codec(0, false, kNoLimit, "a number greater than 0");
    return codec;
}

}  // namespace tarn
