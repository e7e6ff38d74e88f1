/*
 * Tests a component that runs its authored response after a delay counted in real or scaled time.
 * Helper describes one whose response notes "raised" in a journal; a test spawns it, usually calls
 * In_Raise, and steps frames of a sixtieth of a second. The number and times of the journal
 * entries tell whether and when the response ran.
 */
#include <gtest/gtest.h>

#include "Events/CustomCallbackList.h"
#include "game/GameContentFixture.h"

using Tarn_GameEvent::CustomCallbackList;
using game_test::TestJournal;

namespace {

class CustomCallbackListTest : public game_test::GameContentFixture {
protected:
    static json Helper(bool realTime, float delay, bool raiseAtStart = false) {
        return {{"type", "CustomCallbackList"},
                {"fields",
                 {{"usedWaitRealTime", realTime},
                  {"isRaiseStart", raiseAtStart},
                  {"_delayedRaise", delay},
                  {"_response", json::array({JournalCall("Note", "raised")})}}}};
    }
};

}  // namespace

TEST_F(CustomCallbackListTest, TheDelayCountsRealOrScaledTime) {
    struct Case {
        bool realTime;
        float timeScale;
        float delay;
        int frames;  // 0: inside In_Raise; -1: not within four seconds
    };
    // The frame count is the delay divided by the rate of time, times 60: one scaled second at
    // scale 2 takes 30 frames, while a real second takes 60 at any scale. Scaled time at scale 0
    // never gets there, and a delay of 0 or less does not wait at all.
    const Case cases[] = {
        {true, 0, 1, 60}, {true, 1, 1, 60}, {true, 2, 1, 60}, {false, 1, 1, 60},
        {false, 2, 1, 30}, {false, 0, 1, -1}, {false, 1, 0, 0}, {true, 1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.realTime ? "real" : "scaled") << " scale " << c.timeScale << " delay " << c.delay);
        runtime.SetTimeScale(c.timeScale);
        tarn::GameObject* root = Spawn(json::array({Helper(c.realTime, c.delay)}));
        ASSERT_NE(root, nullptr);
        auto* journal = root->GetComponent<TestJournal>();
        root->GetComponent<CustomCallbackList>()->In_Raise();
        if (c.frames < 0) {
            Steps(240);
            EXPECT_TRUE(journal->entries.empty());
        } else {
            if (c.frames > 0) {
                // Stopping one frame short shows that the response does not come early; the single
                // step after it shows that it is not late.
                Steps(c.frames - 1);
                EXPECT_TRUE(journal->entries.empty());
                Steps(1);
            }
            EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"raised"}));
        }
        runtime.Destroy(root);
        Steps(1);
    }
}

TEST_F(CustomCallbackListTest, OnAnInactiveObjectTheResponseRunsAtOnce) {
    tarn::GameObject* root = Spawn(json::array({Helper(false, 1)}), false);
    auto* journal = root->GetComponent<TestJournal>();
    // No frame is stepped after this call, so the response is there despite its delay of one
    // second.
    root->GetComponent<CustomCallbackList>()->In_Raise();
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"raised"}));
}

TEST_F(CustomCallbackListTest, EachRaiseDuringAWaitRunsOnce) {
    tarn::GameObject* root = Spawn(json::array({Helper(false, 1)}));
    auto* journal = root->GetComponent<TestJournal>();
    auto* helper = root->GetComponent<CustomCallbackList>();
    helper->In_Raise();
    Steps(12);
    // The waits run side by side. The raises are 12 frames, or 0.2 seconds, apart, and the same
    // gap must appear between the responses, so the second raise neither restarts nor replaces the
    // first wait.
    helper->In_Raise();
    Steps(120);
    ASSERT_EQ(journal->entries.size(), 2u);
    EXPECT_NEAR(journal->entries[1].time - journal->entries[0].time, 0.2, 1e-4);
}

TEST_F(CustomCallbackListTest, RaisesWhenFirstStartedOnlyIfAsked) {
    for (bool raiseAtStart : {false, true}) {
        SCOPED_TRACE(raiseAtStart);
        tarn::GameObject* root = Spawn(json::array({Helper(true, 0, raiseAtStart)}));
        auto* journal = root->GetComponent<TestJournal>();
        EXPECT_TRUE(journal->entries.empty()) << "Start comes with the next frame";
        // Running on for two seconds also shows that the raise at the start happens once, not on
        // each frame.
        Steps(120);
        EXPECT_EQ(journal->entries.size(), raiseAtStart ? 1u : 0u);
    }
}

TEST_F(CustomCallbackListTest, DisablingDuringTheWaitCancelsTheResponse) {
    tarn::GameObject* root = Spawn(json::array({Helper(true, 1)}));
    auto* journal = root->GetComponent<TestJournal>();
    auto* helper = root->GetComponent<CustomCallbackList>();
    helper->In_Raise();
    // Half of the one second wait has passed. Enabling again right after disabling does not resume
    // it, and the 120 frames that follow go well past the moment it was due.
    Steps(30);
    helper->SetEnabled(false);
    helper->SetEnabled(true);
    Steps(120);
    EXPECT_TRUE(journal->entries.empty());
}
