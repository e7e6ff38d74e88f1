#pragma once

#include <cstdint>
#include <random>

namespace tarn {

// The runtime's random source; seeding it makes every random choice of a run repeat.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : _engine(seed) {}
    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // [0, 1)
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine); }
    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(_engine);
    }
    // [min, max]
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(_engine);
    }
    bool Chance(float probability) { return Value() < probability; }

private:
    std::mt19937 _engine;
};

}  // namespace tarn
