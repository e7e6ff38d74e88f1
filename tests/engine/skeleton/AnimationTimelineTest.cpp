/*
 * Checks that keyed bone and slot animations give the right values at chosen times, and that
 * bezier curves behave at and between their ends. A case supplies a JSON fragment, a time, a probe
 * and the expected numbers; PoseAt adds the fragment to a base skeleton document, loads it and
 * plays it through an AnimationState, and the probe then reads the posed skeleton. The attachment
 * test takes the same path with several times on one animation, while the curve test calls Curve
 * directly. Probes read local bone values, so PoseAt requests no world transform update.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace tarn;
using tarn::testing::BaseSkeleton;
using tarn::testing::Json;
using tarn::testing::SkeletonFiles;

namespace {

using Probe = std::vector<float> (*)(const Skeleton&);

// The skeleton must hold a bone named "arm", as the lookup result is dereferenced at once; the
// other probes need their "arm" or "hand" in the same way.
std::vector<float> ArmRotation(const Skeleton& s) {
    return {s.FindBone("arm")->rotation};
}
std::vector<float> ArmPosition(const Skeleton& s) {
    return {s.FindBone("arm")->x, s.FindBone("arm")->y};
}
std::vector<float> HandScale(const Skeleton& s) {
    return {s.FindBone("hand")->scaleX, s.FindBone("hand")->scaleY};
}
// Channels run from 0 to 1, so a held key of "ff000000" is expected back as {1, 0, 0, 0}.
std::vector<float> HandColor(const Skeleton& s) {
    Color c = s.FindSlot("hand")->color;
    return {c.r, c.g, c.b, c.a};
}

// The setup pose these values start from: arm rotation 10 at (10, 0), hand scale (2, 1), white.
struct TimelineCase {
    // Becomes the suffix of the generated test's name, so it must be unique among the cases and
    // hold only letters, digits and underscores.
    const char* name;
    const char* animation;  // the animation's "bones" and "slots"
    float time;
    Probe probe;
    // Needs one number for each value the probe returns, in the same order; a different count
    // fails the case before any value is compared.
    std::vector<float> expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TimelineCase. A failing case is then shown by name instead of as raw bytes.
void PrintTo(const TimelineCase& c, std::ostream* out) {
    *out << c.name;
}

Skeleton PoseAt(const SkeletonFiles& files, const char* animation, float time) {
    Json document = BaseSkeleton();
    // The fragment has no outer braces of its own; they are added here so that it parses as one
    // object, which then gets the name SetAnimation asks for below.
    Json body = Json::parse(std::string("{") + animation + "}");
    body["name"] = "test";
    document["animations"].push_back(body);
    Skeleton skeleton(files.LoadValid(document));
    AnimationState state(skeleton.SharedData());
    // Passing false keeps the animation from wrapping: time 1 of a one-second animation has to
    // read the last key (110 for the arm), not the first.
    state.SetAnimation(0, "test", false);
    // Update moves the state's clock first, and Apply then writes the pose for that clock; the
    // other way round the skeleton would show time 0.
    state.Update(time);
    state.Apply(skeleton);
    return skeleton;
}

}  // namespace

class AnimationTimelineTest : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(AnimationTimelineTest, PosesTheKeyedValueAtTheTime) {
    const TimelineCase& c = GetParam();
    // Declared before the skeleton, so it is destroyed after it and still exists while the probe
    // runs.
    SkeletonFiles files;
    Skeleton skeleton = PoseAt(files, c.animation, c.time);
    std::vector<float> actual = c.probe(skeleton);
    // Stops the case on a length mismatch, because the loop indexes both vectors by the same i.
    ASSERT_EQ(actual.size(), c.expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], c.expected[i], 1e-3f) << "component " << i;
}

// Rises by 100 per second on top of the arm's setup rotation of 10, so time 0.25 gives 10 + 25 =
// 35.
const char* const kRotate0To100 =
    R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}})";

INSTANTIATE_TEST_SUITE_P(
    KindsAndCurves, AnimationTimelineTest,
    ::testing::Values(
        TimelineCase{"RotateAtFirstKey", kRotate0To100, 0, ArmRotation, {10}},
        TimelineCase{"RotateLinearBetweenKeys", kRotate0To100, 0.25f, ArmRotation, {35}},
        TimelineCase{"RotateAtLastKey", kRotate0To100, 1, ArmRotation, {110}},
        TimelineCase{
            "RotateHoldsFirstKeyBeforeIt",
            R"("bones": {"arm": {"rotate": [{"time": 0.5, "value": 20}, {"time": 1, "value": 40}]}})",
            0.25f,
            ArmRotation,
            {30}},
        TimelineCase{"RotateSteppedHoldsUntilNextKey",
                     R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"},
                                                     {"time": 1, "value": 100}]}})",
                     0.99f,
                     ArmRotation,
                     {10}},
        TimelineCase{"RotateSteppedTakesNextKeyOnItsTime",
                     R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"},
                                                     {"time": 0.5, "value": 50}, {"time": 1, "value": 100}]}})",
                     0.5f,
                     ArmRotation,
                     {60}},
        // Bezier expectations use the curve's point at parameter 0.5: (0.6575, 0.5) for
        // [0.42, 0, 1, 1] and (0.5, 1.625) for [0.5, 2, 0.5, 2].
        TimelineCase{"RotateBezierEaseIn",
                     R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": [0.42, 0, 1, 1]},
                                                     {"time": 1, "value": 100}]}})",
                     0.6575f,
                     ArmRotation,
                     {60}},
        TimelineCase{"RotateBezierOvershoots",
                     R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": [0.5, 2, 0.5, 2]},
                                                     {"time": 1, "value": 100}]}})",
                     0.5f,
                     ArmRotation,
                     {172.5f}},
        TimelineCase{"RotateBezierOnTheDiagonalIsLinear",
                     R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0,
                                                      "curve": [0.3333333, 0.3333333, 0.6666667, 0.6666667]},
                                                     {"time": 1, "value": 100}]}})",
                     0.3f,
                     ArmRotation,
                     {40}},
        TimelineCase{"RotateBezierOnALaterSegment",
                     R"("bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 100,
                                                      "curve": [0.42, 0, 1, 1]}, {"time": 3, "value": 0}]}})",
                     2.315f,
                     ArmRotation,
                     {60}},
        TimelineCase{
            "TranslateAddsToSetup",
            R"("bones": {"arm": {"translate": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [4, -6]}]}})",
            0.5f,
            ArmPosition,
            {12, -3}},
        TimelineCase{
            "TranslateBezier",
            R"("bones": {"arm": {"translate": [{"time": 0, "value": [0, 0], "curve": [0.42, 0, 1, 1]},
                                                        {"time": 1, "value": [10, 20]}]}})",
            0.6575f,
            ArmPosition,
            {15, 10}},
        TimelineCase{"TranslateStepped",
                     R"("bones": {"arm": {"translate": [{"time": 0, "value": [1, 1], "curve": "stepped"},
                                                        {"time": 1, "value": [10, 20]}]}})",
                     0.7f,
                     ArmPosition,
                     {11, 1}},
        TimelineCase{
            "ScaleMultipliesSetup",
            R"("bones": {"hand": {"scale": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [2, 3]}]}})",
            0.5f,
            HandScale,
            {3, 2}},
        TimelineCase{"ScaleBezier",
                     R"("bones": {"hand": {"scale": [{"time": 0, "value": [1, 1], "curve": [0.42, 0, 1, 1]},
                                                     {"time": 1, "value": [2, 3]}]}})",
                     0.6575f,
                     HandScale,
                     {3, 2}},
        TimelineCase{"ScaleStepped",
                     R"("bones": {"hand": {"scale": [{"time": 0, "value": [1, 1], "curve": "stepped"},
                                                     {"time": 1, "value": [2, 3]}]}})",
                     0.5f,
                     HandScale,
                     {2, 1}},
        TimelineCase{
            "ColorLinear",
            R"("slots": {"hand": {"color": [{"time": 0, "value": "ff000000"}, {"time": 1, "value": "#0000ff"}]}})",
            0.5f,
            HandColor,
            {0.5f, 0, 0.5f, 0.5f}},
        TimelineCase{
            "ColorBezier",
            R"("slots": {"hand": {"color": [{"time": 0, "value": "ff000000", "curve": [0.42, 0, 1, 1]},
                                                     {"time": 1, "value": "0000ffff"}]}})",
            0.6575f,
            HandColor,
            {0.5f, 0, 0.5f, 0.5f}},
        TimelineCase{"ColorStepped",
                     R"("slots": {"hand": {"color": [{"time": 0, "value": "ff000000", "curve": "stepped"},
                                                     {"time": 1, "value": "0000ffff"}]}})",
                     0.5f,
                     HandColor,
                     {1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

struct AttachmentCase {
    float time;
    const char* expected;  // empty for none
};

// Shares its suite name with the parameterised tests without a clash, since those are registered
// under the KindsAndCurves prefix.
TEST(AnimationTimelineTest, AttachmentKeysSwitchOnTheirTimes) {
    const char* animation = R"("slots": {"hand": {"attachment": [
        {"time": 0.2, "value": "open"}, {"time": 0.5, "value": null}, {"time": 0.75, "value": "fist"}]}})";
    // Covers a time before the first key, one between keys, two exactly on a key, and one well
    // past the last key, where "fist" must persist. The null key at 0.5 clears the slot until
    // 0.75.
    const AttachmentCase cases[] = {{0, "open"}, {0.3f, "open"},  {0.5f, ""},
                                    {0.6f, ""},  {0.75f, "fist"}, {2, "fist"}};
    SkeletonFiles files;
    for (const AttachmentCase& c : cases) {
        Skeleton skeleton = PoseAt(files, animation, c.time);
        const RegionAttachment* attachment = skeleton.FindSlot("hand")->attachment;
        EXPECT_EQ(attachment ? attachment->name : "", c.expected) << "at " << c.time;
    }
}

TEST(AnimationTimelineTest, CurvesMeetTheirEndsAndStayMonotonicInTime) {
    // The second curve is the hard one: its time is 3t - 6t² + 4t³, whose slope 3(1 - 2t)² is zero
    // at t = 0.5, so the value climbs vertically there. The last has time t³, which is flat at the
    // start. The value control points all stay within 0 and 1, which keeps the values from
    // falling; an overshooting curve such as [0.5, 2, 0.5, 2] would not belong here.
    const Curve curves[] = {Curve::Bezier(0, 0, 1, 1), Curve::Bezier(1, 0, 0, 1),
                            Curve::Bezier(0.42f, 0, 1, 1), Curve::Bezier(0, 1, 0, 1)};
    for (const Curve& curve : curves) {
        EXPECT_FLOAT_EQ(curve.Apply(0), 0);
        EXPECT_FLOAT_EQ(curve.Apply(1), 1);
        float previous = 0;
        for (int i = 1; i < 100; ++i) {
            float value = curve.Apply(i / 100.0f);
            // The slack of 1e-4 admits small numerical error between neighbouring samples, but no
            // visible step back.
            EXPECT_GE(value, previous - 1e-4f) << "curve " << curve.cx1 << "," << curve.cx2 << " at " << i;
            previous = value;
        }
    }
}
