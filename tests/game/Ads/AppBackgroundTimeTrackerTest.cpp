/*
 * Feeds scripted focus and pause notifications to two background-time trackers and checks how
 * often their event runs. A case is a list of frames; its notifications are queued, then the
 * runtime is stepped by the frame's real length. The event must run once per return after at least
 * 30 seconds away, even when focus and resume both report that return. Both trackers share the
 * case table, but only the Tarn_Time one is expected to log.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameContentFixture.h"

using game_test::TestJournal;

namespace {

// One frame: the notifications queued before it (-1: none, 0/1: the value) and its real length.
struct Frame {
    int focus;
    int pause;
    double seconds;
};
// Marks a notification that is not sent at all, as opposed to 0, which sends false.
constexpr int kNone = -1;

// Example "away exactly 30 s": the leave arrives at 0.5 s, the middle frame moves time to 30.0 and
// the return arrives at 30.5, so 30 seconds have passed and the event runs. The second return
// notification then measures 0, because the first one used up the absence. At 29.5 seconds nothing
// is used up, so both notifications log 29.5.
struct Case {
    const char* name;
    std::vector<Frame> frames;
    int runs;
    // The Tarn_Time tracker's log lines, in order.
    std::vector<std::string> logged;
};

// The leave notifications arrive in a frame that starts at 0.5 s, so every time is exact in float.
const std::vector<Case> kCases = {
    {"away 29.5 s: nothing",
     {{0, 1, 0.5}, {kNone, kNone, 29.0}, {1, 0, 0.5}},
     0,
     {"Time in Background: 29.5", "Time in Background: 29.5"}},
    {"away exactly 30 s: once although focus and resume both arrive",
     {{0, 1, 0.5}, {kNone, kNone, 29.5}, {1, 0, 0.5}},
     1,
     {"Time in Background: 30", "Time in Background: 0"}},
    {"away 90 s: once", {{0, 1, 0.5}, {kNone, kNone, 89.5}, {1, 0, 0.5}}, 1, {"Time in Background: 90", "Time in Background: 0"}},
    {"focus lost without pausing (a system dialog) counts",
     {{0, kNone, 0.5}, {kNone, kNone, 29.5}, {1, kNone, 0.5}},
     1,
     {"Time in Background: 30"}},
    {"paused without a focus change counts",
     {{kNone, 1, 0.5}, {kNone, kNone, 29.5}, {kNone, 0, 0.5}},
     1,
     {"Time in Background: 30"}},
    {"a later leave notification does not take the time again",
     {{0, kNone, 0.5}, {kNone, kNone, 10.0}, {kNone, 1, 19.5}, {1, 0, 0.5}},
     1,
     {"Time in Background: 30", "Time in Background: 0"}},
    {"the first return after launch measures from launch",
     {{kNone, kNone, 30.5}, {1, kNone, 0.5}},
     1,
     {"Time in Background: 31"}},
    {"two long absences run twice",
     {{0, 1, 0.5}, {kNone, kNone, 29.5}, {1, 0, 0.5}, {0, 1, 10.0}, {kNone, kNone, 39.5}, {1, 0, 0.5}},
     2,
     {"Time in Background: 30", "Time in Background: 0", "Time in Background: 40", "Time in Background: 0"}},
};

// Each case runs on a fresh runtime (real time from 0) with one of the two trackers.
class AppBackgroundTimeTrackerTest : public game_test::GameContentFixture,
                                     public ::testing::WithParamInterface<std::tuple<const char*, std::size_t>> {};

std::vector<std::string> TrackerLines() {
    std::vector<std::string> lines;
    for (const auto& entry : tarn::Log::Entries()) {
        // rfind with position 0 matches only at the start of the text, so it is a prefix test.
        if (entry.text.rfind("Time in Background: ", 0) == 0) lines.push_back(entry.text);
    }
    return lines;
}

}  // namespace

TEST_P(AppBackgroundTimeTrackerTest, RunsOncePerReturnAfterALongEnoughAbsence) {
    const std::string type = std::get<0>(GetParam());
    const bool logs = type == "Tarn_Time.AppBackgroundTimeTracker";
    const Case& c = kCases[std::get<1>(GetParam())];
    SCOPED_TRACE(c.name);
    tarn::Log::ClearEntries();
    {
        // The tracker's event is wired to write one note into the journal, so the number of
        // entries is the number of runs.
        tarn::GameObject* root =
            Spawn(json::array({{{"type", type}, {"fields", {{"_onBackgroundTimeExceeded", json::array({JournalCall("Note", "back")})}}}}}));
        ASSERT_NE(root, nullptr);
        for (const Frame& frame : c.frames) {
            // Notifications must be queued before the step that delivers them. Focus goes first,
            // then pause, and the tracker sees both in the same frame.
            if (frame.focus != kNone) runtime.QueueApplicationFocus(frame.focus == 1);
            if (frame.pause != kNone) runtime.QueueApplicationPause(frame.pause == 1);
            runtime.Step(frame.seconds);
        }
        EXPECT_EQ(root->GetComponent<TestJournal>()->entries.size(), static_cast<std::size_t>(c.runs));
        EXPECT_EQ(TrackerLines(), logs ? c.logged : std::vector<std::string>{});
    }
}

// Two trackers times eight cases give 16 tests. The parameter is an index into kCases, so a new
// case is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(BothTrackers, AppBackgroundTimeTrackerTest,
                         ::testing::Combine(::testing::Values("AppBackgroundTimeTracker", "Tarn_Time.AppBackgroundTimeTracker"),
                                            ::testing::Range<std::size_t>(0, kCases.size())),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // type name with its dot is mapped to a plain word, giving names such
                             // as TarnTime_Case0.
                             const std::string type = std::get<0>(info.param);
                             return std::string(type.find("Tarn_Time") == 0 ? "TarnTime" : "AdsCore") + "_Case" +
                                    std::to_string(std::get<1>(info.param));
                         });
