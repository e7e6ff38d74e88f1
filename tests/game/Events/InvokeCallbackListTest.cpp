/*
 * Tests a component that runs its response list some time after being asked. OnInvoke starts a
 * separate wait on each call, OnStopInvoke cancels those still pending, and a flag lets the
 * component make the first call itself when it starts. Each response adds one note to the journal,
 * so counting entries after stepped frames shows how many waits finished.
 */
#include <gtest/gtest.h>

#include "Events/InvokeCallbackList.h"
#include "game/GameContentFixture.h"

using Tarn_GameEvent::InvokeCallbackList;
using game_test::TestJournal;

namespace {

class InvokeCallbackListTest : public game_test::GameContentFixture {
protected:
    static json Helper(float delay, bool invokeAtStart = false) {
        return {{"type", "InvokeCallbackList"},
                {"fields",
                 {{"_invokeStartMethod", invokeAtStart},
                  {"_delayed", delay},
                  {"_response", json::array({JournalCall("Note", "invoked")})}}}};
    }
};

}  // namespace

TEST_F(InvokeCallbackListTest, EveryOnInvokeRunsTheResponseOnceAfterTheDelay) {
    tarn::GameObject* root = Spawn(json::array({Helper(0.5f)}));
    auto* journal = root->GetComponent<TestJournal>();
    auto* helper = root->GetComponent<InvokeCallbackList>();
    // Both waits start on the same frame and end together 30 frames later, so two entries appear
    // at once. If a second call restarted or replaced the first, there would be one.
    helper->OnInvoke();
    helper->OnInvoke();
    Steps(29);
    EXPECT_TRUE(journal->entries.empty());
    Steps(1);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"invoked", "invoked"}));
    Steps(60);
    EXPECT_EQ(journal->entries.size(), 2u);
}

TEST_F(InvokeCallbackListTest, OnStopInvokeCancelsEveryPendingCall) {
    tarn::GameObject* root = Spawn(json::array({Helper(0.5f)}));
    auto* journal = root->GetComponent<TestJournal>();
    auto* helper = root->GetComponent<InvokeCallbackList>();
    helper->OnInvoke();
    Steps(10);
    helper->OnInvoke();
    Steps(10);
    // The first wait has run for 20 frames and the second for 10, so the stop has to reach two
    // waits at different stages.
    helper->OnStopInvoke();
    Steps(120);
    EXPECT_TRUE(journal->entries.empty());

    // Cancelling leaves nothing behind: the next call runs as usual.
    helper->OnInvoke();
    Steps(30);
    EXPECT_EQ(journal->entries.size(), 1u);
}

TEST_F(InvokeCallbackListTest, TheDelayIsScaledTime) {
    tarn::GameObject* root = Spawn(json::array({Helper(0.5f)}));
    auto* journal = root->GetComponent<TestJournal>();
    runtime.SetTimeScale(0);
    root->GetComponent<InvokeCallbackList>()->OnInvoke();
    Steps(120);
    EXPECT_TRUE(journal->entries.empty());
    // No scaled time passed while the scale was 0, so the whole 0.5 s, or 30 frames, is still to
    // come.
    runtime.SetTimeScale(1);
    Steps(30);
    EXPECT_EQ(journal->entries.size(), 1u);
}

TEST_F(InvokeCallbackListTest, SchedulesWhenFirstStartedOnlyIfAsked) {
    for (bool invokeAtStart : {false, true}) {
        SCOPED_TRACE(invokeAtStart);
        tarn::GameObject* root = Spawn(json::array({Helper(0.25f, invokeAtStart)}));
        auto* journal = root->GetComponent<TestJournal>();
        // The delay of 0.25 s is over after 15 frames. Running on to 120 shows that the start-up
        // call happens once and is not repeated.
        Steps(120);
        EXPECT_EQ(journal->entries.size(), invokeAtStart ? 1u : 0u);
    }
}
