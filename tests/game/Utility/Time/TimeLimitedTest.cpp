/*
 * Runs a countdown frame by frame and checks what it reports through its three events. SetUp wires
 * those events to a journal, so each test plays the timer, steps the runtime and then reads the
 * journal's entries and float lists. A running frame adds one elapsed and one remaining report,
 * while the frame that reaches the limit adds only "reached". The tests also cover pausing,
 * stopping, a zero time scale and restarting with another limit.
 */
#include <gtest/gtest.h>

#include "Utility/Time/TimeLimited.h"
#include "game/GameContentFixture.h"

using Tarn_Time::TimeLimited;
using game_test::TestJournal;

namespace {

// A countdown whose elapsed reports go to the journal's floats, remaining ones to its other floats.
class TimeLimitedTest : public game_test::GameContentFixture {
protected:
    // Only the countdown is listed for Spawn, yet the journal is fetched from the same object, so
    // these tests rely on the fixture to provide it. A null root ends SetUp with a fatal failure,
    // and the test body is then not run.
    void SetUp() override {
        json countdown = {{"type", "TimeLimited"},
                          {"fields",
                           {{"TimeLimit", 10},
                            {"onElapsedTimeEvent", json::array({JournalCall("NoteFloat")})},
                            {"onRemainTimeEvent", json::array({JournalCall("NoteOtherFloat")})},
                            {"onTimeLimitReachedEvent", json::array({JournalCall("Note", "reached")})}}}};
        tarn::GameObject* root = Spawn(json::array({countdown}));
        ASSERT_NE(root, nullptr);
        journal = root->GetComponent<TestJournal>();
        timer = root->GetComponent<TimeLimited>();
    }
    std::size_t Reached() const {
        std::size_t count = 0;
        for (const auto& entry : journal->entries) count += entry.text == "reached";
        return count;
    }

    TestJournal* journal = nullptr;
    TimeLimited* timer = nullptr;
};

}  // namespace

TEST_F(TimeLimitedTest, TenSecondsAtSixtyFramesPerSecond) {
    // The frame on which the elapsed time, summed frame by frame in float, first reaches 10.
    int reachedFrame = 0;
    // Repeats the float additions instead of assuming 600 frames, because 1/60 is not exact in
    // float and the rounding can move the end by a frame.
    for (float sum = 0; sum < 10; sum += static_cast<float>(1 / 60.0)) ++reachedFrame;
    ASSERT_NEAR(reachedFrame, 600, 1);

    timer->Play();
    Steps(reachedFrame - 1);
    EXPECT_EQ(Reached(), 0u);
    Steps(1);
    EXPECT_EQ(Reached(), 1u);
    EXPECT_EQ(journal->entries.back().text, "reached");
    EXPECT_EQ(journal->entries.back().frame, reachedFrame);

    const auto& remaining = journal->otherFloats;
    // The final frame sends no report, hence one fewer than reachedFrame. Both sizes are asserted
    // because the loop below indexes the two lists together.
    ASSERT_EQ(remaining.size(), static_cast<std::size_t>(reachedFrame - 1));
    ASSERT_EQ(journal->floats.size(), remaining.size());
    EXPECT_LT(remaining.front(), 10.0f);
    EXPECT_NEAR(remaining.front(), 10 - 1 / 60.0, 1e-4);
    EXPECT_GT(remaining.back(), 0.0f);
    EXPECT_LT(remaining.back(), 2 / 60.0);
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        EXPECT_FLOAT_EQ(journal->floats[i] + remaining[i], 10.0f);
        if (i > 0) {
            EXPECT_LT(remaining[i], remaining[i - 1]);
        }
    }

    // Stopped at zero: nothing more until played again.
    Steps(120);
    // Each report is also one journal entry, so the total is two per reporting frame plus the
    // single "reached".
    EXPECT_EQ(journal->entries.size(), remaining.size() * 2 + 1);
    EXPECT_TRUE(timer->paused());
    EXPECT_EQ(timer->elapsed(), 0.0f);
}

TEST_F(TimeLimitedTest, AZeroLimitIsReachedOnTheFirstFrameWithoutReports) {
    // The argument replaces the limit of 10 from SetUp.
    timer->Play(0);
    Steps(1);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"reached"}));
    Steps(10);
    EXPECT_EQ(journal->entries.size(), 1u);
}

TEST_F(TimeLimitedTest, PausingKeepsTheElapsedTime) {
    timer->Play();
    Steps(240);
    timer->Paused(true);
    const std::size_t reports = journal->entries.size();
    Steps(60);
    EXPECT_EQ(journal->entries.size(), reports);
    timer->Paused(false);
    Steps(1);
    // 240 frames before the pause and one after it make 241/60, about 4.017 s; the 60 paused
    // frames add nothing.
    EXPECT_NEAR(journal->floats.back(), 241 / 60.0, 1e-3);
}

TEST_F(TimeLimitedTest, AtTimeScaleZeroTheCountdownDoesNotAdvance) {
    timer->Play();
    Steps(60);
    runtime.SetTimeScale(0);
    Steps(600);
    EXPECT_EQ(Reached(), 0u);
    // Index 59 holds the last report before the scale became zero. Later reports may exist or not,
    // but must repeat that value.
    for (std::size_t i = 60; i < journal->otherFloats.size(); ++i) EXPECT_EQ(journal->otherFloats[i], journal->otherFloats[59]);
}

TEST_F(TimeLimitedTest, StopRunsNothingAndPlayRestartsFromZero) {
    timer->Play();
    Steps(120);
    timer->Stop();
    const std::size_t reports = journal->entries.size();
    Steps(60);
    EXPECT_EQ(journal->entries.size(), reports);
    EXPECT_EQ(Reached(), 0u);
    timer->Play(3);
    Steps(1);
    EXPECT_NEAR(journal->otherFloats.back(), 3 - 1 / 60.0, 1e-4);
}

TEST_F(TimeLimitedTest, OnlyPlayWithoutALimitSwitchesTheComponentOn) {
    EXPECT_TRUE(timer->paused()) << "a fresh countdown waits to be played";
    Steps(60);
    EXPECT_TRUE(journal->entries.empty());

    timer->SetEnabled(false);
    // On a disabled component this stores the limit of 5 without enabling it; the later Play()
    // enables it and counts from 5, so the first report is about 4.983.
    timer->Play(5);
    Steps(60);
    EXPECT_TRUE(journal->entries.empty());
    EXPECT_FALSE(timer->enabled());
    timer->Play();
    EXPECT_TRUE(timer->enabled());
    Steps(1);
    EXPECT_NEAR(journal->otherFloats.back(), 5 - 1 / 60.0, 1e-4) << "Play keeps the limit set before";
}
