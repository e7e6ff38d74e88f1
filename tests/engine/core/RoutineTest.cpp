/*
 * Checks how routines and delayed calls move with the frame loop. The fixture owns a runtime and a
 * host component; a test starts a routine on the host, steps the runtime by a sixtieth of a second
 * at a time, and looks at flags or a shared journal to see in which frame the body went on. The
 * cases cover scaled and real time, end-of-frame order, and the ways a routine ends early: its
 * host disabled or destroyed, a stop by handle, or an exception.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace tarn;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Host : Component {
    std::vector<std::string>* journal = nullptr;
    // Writes through the journal unchecked, so each Host needs its journal set before the next
    // Step.
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.RegisterScene("empty", [](Scene&, std::string&) { return true; });
        runtime.LoadScene("empty");
        host = runtime.CreateGameObject("host")->AddComponent<Host>();
        host->journal = &journal;
    }
    // The frame (counting from 1) at which `done` first became true, stepping up to `limit` frames.
    int FramesUntil(const bool& done, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Step(kFrame);
            if (done) return frame;
        }
        // Tests that expect a routine to stay stopped compare against this -1.
        return -1;
    }
    std::vector<std::string> journal;
    Runtime runtime;
    Host* host = nullptr;
};

// The flags are written through pointers after the call has returned, so they must outlive the
// routine or its last resumption. Calling this does not run the body yet; that happens once
// StartRoutine accepts it.
Routine WaitThenSet(double seconds, bool realtime, bool* started, bool* done) {
    *started = true;
    if (realtime) {
        co_await WaitForSecondsRealtime(seconds);
    } else {
        co_await WaitForSeconds(seconds);
    }
    *done = true;
}

}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitAndResumesWhenItIsOver) {
    struct Case {
        double seconds;
        bool realtime;
        int frame;
    };
    // At 60 frames a second, 1 s ends on frame 60 and 0.5 s on frame 30. A wait of 0.02 s is
    // longer than one frame (0.0167 s) and so ends on the second, and a wait of zero still costs
    // one frame.
    const Case cases[] = {{1.0, false, 60}, {0.5, true, 30}, {0.0, false, 1}, {0.02, false, 2}};
    for (const Case& c : cases) {
        bool started = false, done = false;
        host->StartRoutine(WaitThenSet(c.seconds, c.realtime, &started, &done));
        EXPECT_TRUE(started);
        EXPECT_FALSE(done);
        EXPECT_EQ(FramesUntil(done), c.frame) << c.seconds << (c.realtime ? " real" : " scaled");
    }
}

TEST_F(RoutineTest, ScaledWaitsStallAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
    bool scaledStarted = false, scaledDone = false, realStarted = false, realDone = false;
    runtime.SetTimeScale(0);
    host->StartRoutine(WaitThenSet(0.1, false, &scaledStarted, &scaledDone));
    host->StartRoutine(WaitThenSet(0.1, true, &realStarted, &realDone));
    EXPECT_EQ(FramesUntil(realDone), 6);
    // Game time has stood still for 6 + 120 frames, so the scaled wait still needs its full 0.1 s,
    // which is 6 frames, once the scale is back to 1.
    EXPECT_EQ(FramesUntil(scaledDone, 120), -1);
    runtime.SetTimeScale(1);
    EXPECT_EQ(FramesUntil(scaledDone), 6);
}

TEST_F(RoutineTest, EndsWhenItsHostIsDisabledOrDestroyed) {
    for (int variant = 0; variant < 3; ++variant) {
        Host* other = runtime.CreateGameObject("other")->AddComponent<Host>();
        other->journal = &journal;
        bool started = false, done = false;
        other->StartRoutine(WaitThenSet(0.1, false, &started, &done));
        if (variant == 0) other->SetEnabled(false);
        if (variant == 1) other->gameObject().SetActive(false);
        if (variant == 2) runtime.Destroy(&other->gameObject());
        // The wait would have ended on frame 6, so 30 frames leave no doubt that it was dropped.
        EXPECT_EQ(FramesUntil(done, 30), -1) << "variant " << variant;
        // The third variant destroyed the object, so its pointer must not be used again. For the
        // other two, enabling the host again must not revive the routine.
        if (variant < 2) {
            other->SetEnabled(true);
            other->gameObject().SetActive(true);
            EXPECT_EQ(FramesUntil(done, 30), -1) << "resumed after re-enable, variant " << variant;
        }
    }
    EXPECT_EQ(runtime.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    host->gameObject().SetActive(false);
    bool started = false, done = false;
    // The refused routine never reaches its first statement, so even the started flag stays false.
    RoutineHandle handle = host->StartRoutine(WaitThenSet(0, false, &started, &done));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(started);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    struct Starter : Component {
        std::vector<std::string>* journal = nullptr;
        bool once = false;
        // Static, with the journal as a parameter: the coroutine keeps its own copy of the pointer
        // and does not depend on the component.
        static Routine AtEnd(std::vector<std::string>* journal) {
            journal->push_back("routine start");
            co_await WaitForEndOfFrame{};
            journal->push_back("end of frame");
            co_await WaitForEndOfFrame{};
            journal->push_back("end of next frame");
        }
        void Update() override {
            // Update runs every frame, and without this guard the second frame would start another
            // routine.
            if (once) return;
            once = true;
            StartRoutine(AtEnd(journal));
        }
    };
    auto* starter = runtime.CreateGameObject("starter")->AddComponent<Starter>();
    starter->journal = &journal;
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    // The routine starts in Update, before LateUpdate of frame 1, and resumes after it. A second
    // wait begun at the end of frame 1 lasts until the end of frame 2 instead of finishing at
    // once.
    EXPECT_EQ(journal, (std::vector<std::string>{"routine start", "LateUpdate", "end of frame", "LateUpdate",
                                                 "end of next frame"}));
}

TEST_F(RoutineTest, NextFrameWaitResumesOnTheFollowingFrame) {
    int step = 0;
    // The lambda captures nothing on purpose: captures live in the closure, not in the coroutine,
    // so what the body needs after a wait is passed as a parameter.
    auto routine = [](int* step) -> Routine {
        *step = 1;
        co_await WaitForNextFrame{};
        *step = 2;
        co_await WaitForNextFrame{};
        *step = 3;
    };
    host->StartRoutine(routine(&step));
    runtime.Step(kFrame);
    // The routine began between frames, so the first Step already counts as its next frame.
    EXPECT_EQ(step, 2);
    runtime.Step(kFrame);
    EXPECT_EQ(step, 3);
}

TEST_F(RoutineTest, StopRoutineAndSelfStopInsideTheBody) {
    bool started = false, done = false;
    RoutineHandle handle = host->StartRoutine(WaitThenSet(0.05, false, &started, &done));
    host->StopRoutine(handle);
    EXPECT_EQ(FramesUntil(done, 10), -1);

    auto disablesHost = [](Component* self, bool* after) -> Routine {
        co_await WaitForNextFrame{};
        // Disabling its own host does not cut the body off here: it runs on to the next wait and
        // sets the flag to true. It is not resumed from that wait, so the second Step leaves the
        // flag alone.
        self->SetEnabled(false);
        *after = true;
        co_await WaitForNextFrame{};
        *after = false;
    };
    bool after = false;
    host->StartRoutine(disablesHost(host, &after));
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_TRUE(after);
    EXPECT_EQ(runtime.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, ThrowingRoutineIsReportedAndEnded) {
    auto thrower = []() -> Routine {
        co_await WaitForNextFrame{};
        throw std::runtime_error("broken step");
    };
    // Empties the log so that a message left by an earlier test cannot satisfy the check.
    Log::ClearEntries();
    host->StartRoutine(thrower());
    runtime.Step(kFrame);
    EXPECT_TRUE(Log::Contains("ended by an exception: broken step"));
    EXPECT_EQ(runtime.scheduler().liveRoutines(), 0u);
}

TEST_F(RoutineTest, InvokeRunsOnScaledTimeAndDiesWithItsHost) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.5f);
    EXPECT_TRUE(host->IsInvoking());
    // At half speed, 0.5 s of game time takes 60 frames, so the call is still pending after 59.
    // The new scale applies although the call was scheduled before it changed.
    runtime.SetTimeScale(0.5f);
    for (int i = 0; i < 59; ++i) runtime.Step(kFrame);
    EXPECT_EQ(calls, 0);
    runtime.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host->IsInvoking());

    host->Invoke([&] { ++calls; }, 0.1f);
    host->CancelInvoke();
    host->Invoke([&] { ++calls; }, 0.1f);
    // One call was cancelled and the other is still pending when its host goes, so neither may
    // raise the count.
    runtime.Destroy(&host->gameObject());
    for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
    EXPECT_EQ(calls, 1);
}
