/*
 * Checks the easing curves against fixed values and against each other. One table drives a
 * parameterised test of the start, middle and end of each curve, and a separate test makes sure
 * that the table matches the enum. Further tests compare whole families through their symmetry and
 * look at the overshoot of the elastic curves.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/tween/Ease.h"

using namespace tarn;

namespace {

// The midpoint tells the curves of a family apart: quadratic In gives 0.5 x 0.5 = 0.25 and Out
// gives 1 - 0.25 = 0.75. InOut curves meet at 0.5, so for them this value can't show which family
// was used.
struct EaseCase {
    Ease ease;
    float atHalf;
};

// Reference values worked out by hand from the curves' definitions.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.2928932f}, {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f}, {Ease::OutQuart, 0.9375f}, {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f}, {Ease::OutQuint, 0.96875f}, {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f}, {Ease::OutExpo, 0.96875f}, {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.1339746f}, {Ease::OutCirc, 0.8660254f}, {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f}, {Ease::InOutBounce, 0.5f},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// EaseCase. It makes failures show the curve's name instead of raw bytes.
void PrintTo(const EaseCase& c, std::ostream* out) { *out << EaseName(c.ease); }

class EaseTableTest : public ::testing::TestWithParam<EaseCase> {};

}  // namespace

TEST(EaseTest, TableCoversEveryCurve) {
    // Fatal on purpose: with a shorter table, the loop below would read past its end.
    ASSERT_EQ(std::size(kEaseCases), static_cast<std::size_t>(kEaseCount));
    // Rows must follow the enum's order, so a new curve needs its row at the matching place.
    for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(kEaseCases[i].ease, static_cast<Ease>(i));
}

TEST_P(EaseTableTest, StartsAtZeroPassesHalfAndEndsAtOne) {
    const EaseCase& c = GetParam();
    // The ends are compared exactly, while the midpoint is allowed a small rounding error.
    EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
    // Progress outside 0..1 is held at the ends.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
}

// GoogleTest needs parameter names that are unique and made of letters, digits or underscores, so
// EaseName has to return such text for each curve.
INSTANTIATE_TEST_SUITE_P(EveryCurve, EaseTableTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

// Out is In played backwards and InOut is In over the first half, for each family whose three
// curves share one shape (Back and Elastic tune their InOut separately; Elastic's Out too).
TEST(EaseTest, OutMirrorsInAndInOutJoinsThem) {
    struct Family {
        Ease in, out, inOut;
        bool outMirrors, inOutJoins;
    };
    // Back checks only the Out mirror, and Elastic has no row because neither relation is expected
    // of it.
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true, true},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true, true},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true, true},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, true, false},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(std::string(EaseName(f.in)));
        // The midpoint is left out because the table test covers it.
        for (float t : {0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f}) {
            if (f.outMirrors) {
                // For the quadratic curves at t = 0.3, Out is 1 - 0.7 x 0.7 = 0.51.
                EXPECT_NEAR(Evaluate(f.out, t), 1 - Evaluate(f.in, 1 - t), 1e-5f) << "t=" << t;
            }
            if (f.inOutJoins) {
                // Each half is squeezed to half its width and height. For the quadratic curves, t
                // = 0.3 gives 0.6 x 0.6 / 2 = 0.18, and t = 0.7 gives 0.5 + 0.64 / 2 = 0.82.
                float expected = t < 0.5f ? Evaluate(f.in, 2 * t) / 2 : 0.5f + Evaluate(f.out, 2 * t - 1) / 2;
                EXPECT_NEAR(Evaluate(f.inOut, t), expected, 1e-5f) << "t=" << t;
            }
        }
    }
}

TEST(EaseTest, ElasticSpringsAroundItsEnd) {
    // Out passes its end early and comes back; In dips below its start before leaving.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InElastic, 0.9f), 0.0f);
    // Pins the size of the overshoot as well as its direction. The usual elastic formula adds
    // 2^(-10t) times a sine to 1, which at t = 0.1 is 1 + 0.5 x 0.5 = 1.25.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.1f), 1.25f, 1e-5f);
}
