#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/core/Random.h"

using namespace tarn;

// A seed must give the same game on every build and standard library; these draws are what
// seed 1 gives by our own rules over the standard generator, which the standard fixes bit for bit.
TEST(RandomTest, ASeedGivesTheSameDrawsOnEveryBuild) {
    Random ints(1);
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i)
        drawn.push_back(ints.Range(0, 10));
    EXPECT_EQ(drawn, (std::vector<int>{5, 9, 4, 8, 3, 3, 1, 1}));
    Random floats(1);
    EXPECT_FLOAT_EQ(floats.Value(), 0.41702199f);
    EXPECT_FLOAT_EQ(floats.Value(), 0.997184753f);
}

TEST(RandomTest, RangesStayInsideAndFavourNoValue) {
    Random random(3);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) {
        const int value = random.Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        ++counts[static_cast<std::size_t>(value + 1)];
    }
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 400);
    for (int i = 0; i < 1000; ++i) {
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = random.Range(2.0f, 2.5f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 2.5f);
        EXPECT_LT(random.Value(), 1.0f);
    }
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(5.0f, 1.0f), 5.0f);
}
