/*
 * Checks the tween engine as driven by a runtime, and once by hand. The fixture builds a parent
 * and a child object. Each test starts tweens on the child through the engine, steps whole frames
 * of a sixtieth of a second, and then reads back the values, the handle's state and the callback
 * counts. A table of kinds runs the same two timing tests over plain values and transform
 * properties, while the remaining tests cover easing, delays, time scale, rotation paths and the
 * place of the tween step within a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"

using namespace tarn;

namespace {

// Durations turn into step counts through this: half a second is 30 steps, one second is 60.
constexpr double kFrame = 1.0 / 60.0;

// Plain values for the generic tweens, with member accessors for the member form of To.
struct Values : Component {
    // Because this starts at 2 and not 0, a tween that skipped reading its start value would show:
    // 2 to 10 passes 6 halfway, 0 to 10 would pass 5.
    float number = 2;
    Vector2 flat;
    Vector3 point;
    Color tint = Color::White();
    Quaternion turn;

    Vector2 Flat() const { return flat; }
    void SetFlat(Vector2 value) { flat = value; }
};

using Reading = std::array<float, 4>;

// The overloads pad each type with zeros to four floats, so one comparison loop serves all kinds
// in the table.
Reading Read(float v) { return {v, 0, 0, 0}; }
Reading Read(Vector2 v) { return {v.x, v.y, 0, 0}; }
Reading Read(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Reading Read(Color c) { return {c.r, c.g, c.b, c.a}; }
// q and -q are the same rotation; compare them with w kept positive.
Reading Read(Quaternion q) {
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return {q.x, q.y, q.z, q.w};
}

// Members are public: the kind table below reaches them from plain lambdas.
class TweenFixture : public ::testing::Test {
public:
    // The parent is offset and turned so that world and local values differ for the child. With no
    // local offset or turn of its own, the child starts at world (10, 0, 0) turned 30 degrees, but
    // at local zero.
    void SetUp() override {
        GameObject* parentObject = runtime.CreateGameObject("parent");
        parent = &parentObject->transform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 0, 30});
        GameObject* object = runtime.CreateGameObject("object", parent);
        values = object->AddComponent<Values>();
        transform = &object->transform();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(kFrame);
    }

    Runtime runtime;
    // Must stay declared after runtime, since members are initialised in declaration order and
    // this one is looked up in it.
    TweenEngine& engine = TweenEngine::Of(runtime);
    Transform* parent = nullptr;
    Transform* transform = nullptr;
    Values* values = nullptr;
};

// One animatable kind: how to start its tween, how to read its value, and the values expected at
// the start, halfway with a linear ease, and at the end.
struct KindCase {
    const char* name;
    // Takes the duration as a parameter so that the same entry serves both the zero-length and the
    // one-second test.
    std::function<Tween(TweenFixture&, TweenEngine&, float duration)> start;
    std::function<Reading(TweenFixture&)> read;
    Reading from, half, to;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. It makes failure output show the kind's name instead of raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// Joins the fixture with GoogleTest's parameter interface, so the table tests get the same scene
// as the TEST_F tests and reach their entry through GetParam.
class TweenKindTest : public TweenFixture, public ::testing::WithParamInterface<KindCase> {
protected:
    // Compares all four components. Those a type doesn't have are zero on both sides and pass
    // trivially.
    void ExpectReads(const Reading& expected, const char* when) {
        Reading actual = GetParam().read(*this);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << when << ", component " << i;
    }
};

// A turn by an angle about z is the quaternion with z = sin(angle / 2) and w = cos(angle / 2), so
// these are named by half the turn: 15 stands for 30 degrees, 30 for 60, 45 for 90, and 22 is
// 22.5, for 45 degrees.
const float kSin15 = 0.2588190f, kCos15 = 0.9659258f;
const float kSin30 = 0.5f, kCos30 = 0.8660254f;
const float kSin45 = 0.7071068f;
const float kSin22 = 0.3826834f, kCos22 = 0.9238795f;

// Halfway values are linear midpoints. Move works in world space, from (10, 0, 0) to (20, 4, 0)
// through (15, 2, 0). Rotate goes from the parent's 30 degrees to 90 through 60, while LocalRotate
// starts at 0 and reaches -90 through -45.
const KindCase kKindCases[] = {
    {"Float",
     [](TweenFixture& f, TweenEngine& e, float d) {
         Values* v = f.values;
         // The getter and setter capture the target themselves here; the target passed first is
         // what ties the tween to an object.
         return e.To(*v, [v] { return v->number; }, [v](float x) { v->number = x; }, 10, d);
     },
     [](TweenFixture& f) { return Read(f.values->number); }, Read(2.0f), Read(6.0f), Read(10.0f)},
    {"Vector2",
     [](TweenFixture& f, TweenEngine& e, float d) {
         // Uses the member-function form of To, with a getter and setter of the target's class.
         return e.To(*f.values, &Values::Flat, &Values::SetFlat, Vector2{4, -2}, d);
     },
     [](TweenFixture& f) { return Read(f.values->flat); }, Read(Vector2{}), Read(Vector2{2, -1}), Read(Vector2{4, -2})},
    {"Vector3",
     [](TweenFixture& f, TweenEngine& e, float d) {
         // Uses the form whose callables are handed the target as their argument, so nothing is
         // captured.
         return e.To(
             *f.values, [](Values& v) { return v.point; }, [](Values& v, Vector3 p) { v.point = p; },
             Vector3{2, 4, -6}, d);
     },
     [](TweenFixture& f) { return Read(f.values->point); }, Read(Vector3{}), Read(Vector3{1, 2, -3}),
     Read(Vector3{2, 4, -6})},
    {"Color",
     [](TweenFixture& f, TweenEngine& e, float d) {
         Values* v = f.values;
         return e.To(*v, [v] { return v->tint; }, [v](Color c) { v->tint = c; }, Color{0, 0.5f, 1, 0}, d);
     },
     [](TweenFixture& f) { return Read(f.values->tint); }, Read(Color::White()), Read(Color{0.5f, 0.75f, 1, 0.5f}),
     Read(Color{0, 0.5f, 1, 0})},
    {"Quaternion",
     [](TweenFixture& f, TweenEngine& e, float d) {
         Values* v = f.values;
         return e.To(*v, [v] { return v->turn; }, [v](Quaternion q) { v->turn = q; }, Quaternion::Euler(0, 0, 90), d);
     },
     [](TweenFixture& f) { return Read(f.values->turn); }, Read(Quaternion{}), Read(Quaternion{0, 0, kSin22, kCos22}),
     Read(Quaternion{0, 0, kSin45, kSin45})},
    {"Move",
     [](TweenFixture& f, TweenEngine& e, float d) { return e.Move(*f.transform, {20, 4, 0}, d); },
     [](TweenFixture& f) { return Read(f.transform->position()); }, Read(Vector3{10, 0, 0}),
     Read(Vector3{15, 2, 0}), Read(Vector3{20, 4, 0})},
    {"LocalMove",
     [](TweenFixture& f, TweenEngine& e, float d) { return e.LocalMove(*f.transform, {2, 4, 6}, d); },
     [](TweenFixture& f) { return Read(f.transform->localPosition()); }, Read(Vector3{}), Read(Vector3{1, 2, 3}),
     Read(Vector3{2, 4, 6})},
    {"Rotate",
     [](TweenFixture& f, TweenEngine& e, float d) { return e.Rotate(*f.transform, Vector3{0, 0, 90}, d); },
     [](TweenFixture& f) { return Read(f.transform->rotation()); }, Read(Quaternion{0, 0, kSin15, kCos15}),
     Read(Quaternion{0, 0, kSin30, kCos30}), Read(Quaternion{0, 0, kSin45, kSin45})},
    {"LocalRotate",
     [](TweenFixture& f, TweenEngine& e, float d) { return e.LocalRotate(*f.transform, Vector3{0, 0, -90}, d); },
     [](TweenFixture& f) { return Read(f.transform->localRotation()); }, Read(Quaternion{}),
     Read(Quaternion{0, 0, -kSin22, kCos22}), Read(Quaternion{0, 0, -kSin45, kSin45})},
    {"Scale",
     [](TweenFixture& f, TweenEngine& e, float d) { return e.Scale(*f.transform, {3, 3, 1}, d); },
     [](TweenFixture& f) { return Read(f.transform->localScale()); }, Read(Vector3::One()), Read(Vector3{2, 2, 1}),
     Read(Vector3{3, 3, 1})},
};

}  // namespace

// Even with no duration, starting a tween writes nothing: the value stays at its start until the
// next frame's step, which sets the end and completes in one go.
TEST_P(TweenKindTest, ZeroDurationSetsTheEndOnItsFirstFrameAndCompletesOnce) {
    int completions = 0;
    Tween tween = GetParam().start(*this, engine, 0).OnComplete([&] { ++completions; });
    ExpectReads(GetParam().from, "before the first frame");
    EXPECT_TRUE(tween.IsActive());

    Steps(1);
    ExpectReads(GetParam().to, "after the first frame");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());

    // Further frames must neither repeat the callback nor move the value.
    Steps(3);
    EXPECT_EQ(completions, 1);
    ExpectReads(GetParam().to, "later");
}

// One second is 60 steps, so step 30 is the midpoint and step 60 the end.
TEST_P(TweenKindTest, RunsThroughHalfwayToItsExactEndAt60Fps) {
    int completions = 0;
    Tween tween = GetParam().start(*this, engine, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Steps(30);
    ExpectReads(GetParam().half, "halfway");
    EXPECT_TRUE(tween.IsPlaying());

    // Step 59 must not complete and step 60 must. This pins down that rounding in the summed
    // sixtieths neither ends the tween early nor costs it an extra frame.
    Steps(29);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());

    Steps(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    ExpectReads(GetParam().to, "at the end");

    Steps(10);
    EXPECT_EQ(completions, 1);
}

// The kind's name becomes part of the test name, so names in the table must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(EveryKind, TweenKindTest, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    engine.To(*values, [this] { return values->number; }, [this](float x) { values->number = x; }, 3, 1);
    Steps(30);
    // OutQuad gives 1 - (1 - t)^2, which is 0.75 at t = 0.5. From 2 to 3 that makes 2.75, where a
    // linear ease would give 2.5.
    EXPECT_NEAR(values->number, 2 + 0.75f, 1e-4f);
}

// The getter must run once, when the delay is over, and not when the tween is created.
TEST_F(TweenFixture, DelayedTweenReadsItsStartValueWhenTheDelayEnds) {
    int reads = 0;
    int writes = 0;
    Tween tween = engine
                      .To(
                          *values, [&] { ++reads; return values->number; },
                          [&](float x) {
                              ++writes;
                              values->number = x;
                          },
                          10, 1)
                      .SetDelay(0.5f)
                      .SetEase(Ease::Linear);
    // Changed after the tween was made. The run must therefore go from 4 to 10 with 7 halfway; a
    // start read at creation would give 6.
    values->number = 4;

    // The half-second delay is 30 steps. Up to step 29 the tween counts as active but not as
    // playing, and touches nothing.
    Steps(29);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());

    Steps(1);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(values->number, 4, 1e-4f);

    Steps(30);
    EXPECT_NEAR(values->number, 7, 1e-4f);
    Steps(30);
    // The end is compared exactly, not within a tolerance: the last write has to be the end value
    // itself.
    EXPECT_EQ(values->number, 10);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(tween.IsActive());
}

// Delay and zero duration combine: nothing changes through step 29, and step 30 both sets the
// scale and completes.
TEST_F(TweenFixture, ZeroDurationAfterADelayCompletesWhenTheDelayEnds) {
    int completions = 0;
    engine.Scale(*transform, {2, 2, 2}, 0).SetDelay(0.5f).OnComplete([&] { ++completions; });
    Steps(29);
    EXPECT_EQ(transform->localScale(), Vector3::One());
    Steps(1);
    EXPECT_EQ(transform->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(completions, 1);
}

// The scaled move and the scaled delay must stand still at time scale 0, while the unscaled tween
// finishes its half second in 30 steps.
TEST_F(TweenFixture, AtTimeScaleZeroOnlyUnscaledTweensRun) {
    int scaledDone = 0;
    int unscaledDone = 0;
    int delayedDone = 0;
    engine.LocalMove(*transform, {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++scaledDone; });
    engine.Scale(*transform, {3, 3, 3}, 0.5f).SetUnscaled().OnComplete([&] { ++unscaledDone; });
    // Has no duration of its own, so it shows whether the delay too is counted in scaled time.
    engine.To(*values, [this] { return values->number; }, [this](float x) { values->number = x; }, 5, 0)
        .SetDelay(0.25f)
        .OnComplete([&] { ++delayedDone; });
    runtime.SetTimeScale(0);

    Steps(30);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(transform->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(delayedDone, 0);
    EXPECT_EQ(transform->localPosition(), (Vector3{}));

    runtime.SetTimeScale(2);
    // At time scale 2, 15 steps are 15 / 60 * 2 = 0.5 seconds of scaled time: just the length of
    // the move, and past the 0.25 second delay.
    Steps(15);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(delayedDone, 1);
    EXPECT_EQ(transform->localPosition(), (Vector3{6, 0, 0}));
}

// A rotation takes the direction with the smaller angle, whatever the given degrees suggest.
TEST_F(TweenFixture, RotationsTurnTheShortestWayRound) {
    struct Case {
        float from, to, quarter, half;
    };
    // Worked out by hand: 350 to 10 turns +20, passing 355 and 0; 0 to 270 turns -90, passing
    // -22.5 and -45, which are 337.5 and 315; 90 to 300 turns -150 rather than +210, passing 52.5
    // and 15.
    const Case cases[] = {{350, 10, 355, 0}, {10, 350, 5, 0}, {0, 270, 337.5f, 315}, {90, 300, 52.5f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Sets the start before the tween is made. The previous case's tween has finished by now,
        // so it can't overwrite this.
        transform->SetLocalEulerAngles({0, 0, c.from});
        Tween tween = engine.LocalRotate(*transform, Vector3{0, 0, c.to}, 1).SetEase(Ease::Linear);
        Steps(15);
        // DeltaAngle is used because the angle may come back as 0 or nearly 360 for the same
        // rotation; a plain difference would then fail.
        EXPECT_NEAR(DeltaAngle(transform->localEulerAngles().z, c.quarter), 0, 1e-2f);
        Steps(15);
        EXPECT_NEAR(DeltaAngle(transform->localEulerAngles().z, c.half), 0, 1e-2f);
        Steps(30);
        EXPECT_NEAR(DeltaAngle(transform->localEulerAngles().z, c.to), 0, 1e-3f);
        EXPECT_FALSE(tween.IsActive());
    }
}

namespace {

// Reads the value in Update and LateUpdate, and may start a tween in its first Update.
struct Probe : Component {
    std::function<void()> startOnFirstUpdate;
    // Both pointers are dereferenced without a check on each hook, so they must be set before the
    // first step.
    std::vector<std::string>* journal = nullptr;
    const float* watched = nullptr;

    void Update() override {
        // The function is emptied before it is called, so it runs only in the first Update; the
        // moved-out copy lives until the call returns.
        if (startOnFirstUpdate) std::exchange(startOnFirstUpdate, nullptr)();
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    // Rounds to a whole number so that small float errors don't change the journal text.
    void Note(const std::string& hook) { journal->push_back(hook + " " + std::to_string(std::lround(*watched))); }
};

}  // namespace

// With 3 units over 3 frames, each frame adds 1. Update still sees the last frame's value and
// LateUpdate already the new one, which places the tween step between them.
TEST_F(TweenFixture, TweensAdvanceBetweenUpdateAndLateUpdate) {
    std::vector<std::string> journal;
    auto* probe = transform->gameObject().AddComponent<Probe>();
    probe->journal = &journal;
    probe->watched = &values->number;
    values->number = 0;
    engine.To(*values, [this] { return values->number; }, [this](float x) { values->number = x; }, 3, 3 * kFrame)
        .SetEase(Ease::Linear);
    Steps(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Update 0", "LateUpdate 1", "Update 1", "LateUpdate 2", "Update 2",
                                                 "LateUpdate 3"}));
}

// The tween is made in Update, before that frame's tween step, yet must not advance in it. Two
// frames of duration therefore end on step 3, and the first LateUpdate still notes 0.
TEST_F(TweenFixture, TweenStartedInsideAFrameWaitsForTheNextOne) {
    std::vector<std::string> journal;
    auto* probe = transform->gameObject().AddComponent<Probe>();
    probe->journal = &journal;
    probe->watched = &values->number;
    values->number = 0;
    int completions = 0;
    probe->startOnFirstUpdate = [&] {
        engine.To(*values, [this] { return values->number; }, [this](float x) { values->number = x; }, 2, 2 * kFrame)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++completions; });
    };
    Steps(2);
    EXPECT_EQ(completions, 0);
    Steps(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Update 0", "LateUpdate 0", "Update 0", "LateUpdate 1", "Update 1",
                                                 "LateUpdate 2"}));
}

TEST(TweenEngineTest, EachRuntimeHasItsOwnEngine) {
    Runtime first;
    Runtime second;
    TweenEngine& engine = TweenEngine::Of(first);
    EXPECT_EQ(&TweenEngine::Of(first), &engine);
    EXPECT_EQ(first.GetService<TweenEngine>(), &engine);
    EXPECT_NE(&TweenEngine::Of(second), &engine);

    Transform& moved = first.CreateGameObject("moved")->transform();
    // Zero duration makes one step of the right runtime enough, so stepping the second runtime
    // first would show at once if the engines were shared.
    engine.LocalMove(moved, {1, 0, 0}, 0);
    second.Step(kFrame);
    EXPECT_EQ(moved.localPosition(), (Vector3{}));
    first.Step(kFrame);
    EXPECT_EQ(moved.localPosition(), (Vector3{1, 0, 0}));
}

// Without a runtime the caller passes the time in: Advance takes the scaled delta first and the
// unscaled one second. The deltas add up to 1 on both sides, but by different steps, so a mix-up
// shows after the first call.
TEST(TweenEngineTest, FreeStandingEngineRunsOnTheDeltasItIsGiven) {
    TweenEngine engine;
    Object owner("owner");
    float scaled = 0;
    float unscaled = 0;
    engine.To(owner, [&] { return scaled; }, [&](float x) { scaled = x; }, 1, 1).SetEase(Ease::Linear);
    engine.To(owner, [&] { return unscaled; }, [&](float x) { unscaled = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    engine.Advance(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    engine.Advance(0.75f, 0.5f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(engine.activeCount(), 0);
}
