#pragma once

#include <cstdint>
#include <random>

namespace tarn {

// The runtime's random source; seeding it makes every random choice of a run repeat. The
// numbers are drawn from the generator's raw output by our own rules, not by the standard
// library's distributions, whose results differ from one library to another: one seed gives
// the same game on every build.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : _engine(seed) {}
    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // [0, 1), from the top 24 bits: every value is a float exactly.
    float Value() { return static_cast<float>(_engine() >> 8) * (1.0f / 16777216.0f); }
    // [min, maxExclusive), each value equally likely; returns min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min)
            return min;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
        // Draws past the last whole multiple of the span are drawn again, so no value is favoured.
        const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
        std::uint64_t draw = _engine();
        while (draw >= limit)
            draw = _engine();
        return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
    }
    // [min, max]
    float Range(float min, float max) {
        if (max <= min)
            return min;
        const float value = min + (max - min) * Value();
        return value < max ? value : max;
    }
    bool Chance(float probability) { return Value() < probability; }

private:
    std::mt19937 _engine;
};

}  // namespace tarn
