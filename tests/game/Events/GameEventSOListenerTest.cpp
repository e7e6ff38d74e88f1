/*
 * Checks how a listener component turns a raise on a channel asset into its response list, with a
 * delay in between. The usual path is that Channel writes and loads the asset, Listener builds
 * component data pointing at it, Spawn makes the object, and a raise ends as text in the journal
 * of that object. Frames are stepped by hand, so a response is pinned to an exact frame. The later
 * tests cover what cancels a wait, what becomes of the payload, and chains of channels authored
 * purely as content.
 */
#include <gtest/gtest.h>

#include "Events/GameEventSO.h"
#include "Events/GameEventSOListener.h"
#include "Events/InvokeCallbackList.h"
#include "game/GameContentFixture.h"

using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;
using Tarn_GameEvent::GameEventSOListener;
using game_test::TestJournal;

namespace {

class GameEventSOListenerTest : public game_test::GameContentFixture {
protected:
    GameEventSO& Channel(const std::string& path = "Events/OnTest") {
        WriteChannel(path);
        auto* channel = dynamic_cast<GameEventSO*>(Library().LoadAsset(path));
        EXPECT_NE(channel, nullptr);
        return *channel;
    }
    // Its response notes the payload it receives, so the journal text shows both that the listener
    // answered and what was handed to it. The channel path has to match one given to Channel,
    // since the listener finds the asset through it.
    static json Listener(float delay, const std::string& channel = "Events/OnTest") {
        return {{"type", "GameEventSOListener"},
                {"fields",
                 {{"onGameEvent", {{"asset", channel}}},
                  {"delayedRaise", delay},
                  {"response", json::array({JournalCall("NotePayload")})}}}};
    }
};

}  // namespace

TEST_F(GameEventSOListenerTest, TheResponseWaitsTheDelayInScaledTime) {
    struct Case {
        float delay;
        float timeScale;
        int frames;  // 0: inside the raise
    };
    // The frame counts follow from steps of 1/60 s multiplied by the time scale: 0.5 s at scale
    // 0.5 gains 1/120 s a frame and takes 60 frames, while 1 s at scale 2 takes 30. Zero and
    // negative delays answer before Raise returns.
    const Case cases[] = {{0, 1, 0}, {-1, 1, 0}, {0.5f, 1, 30}, {0.5f, 0.5f, 60}, {1, 2, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.timeScale);
        GameEventSO& channel = Channel();
        runtime.SetTimeScale(c.timeScale);
        tarn::GameObject* root = Spawn(json::array({Listener(c.delay)}));
        ASSERT_NE(root, nullptr);
        auto* journal = root->GetComponent<TestJournal>();
        channel.Raise(GameEventPayload::Box(true));
        if (c.frames > 0) {
            EXPECT_TRUE(journal->entries.empty());
            // Stopping one frame short and then taking a single step catches a response that comes
            // a frame early as well as one that comes late.
            Steps(c.frames - 1);
            EXPECT_TRUE(journal->entries.empty());
            Steps(1);
        }
        EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"bool true"})) << "the payload is kept across the wait";
        // Another second of frames shows that the wait ends after one response and doesn't repeat.
        Steps(60);
        EXPECT_EQ(journal->entries.size(), 1u);
        runtime.Destroy(root);
        Steps(1);
    }
}

TEST_F(GameEventSOListenerTest, AtTimeScaleZeroTheResponseWaitsForTimeToMove) {
    GameEventSO& channel = Channel();
    auto* journal = Spawn(json::array({Listener(0.5f)}))->GetComponent<TestJournal>();
    runtime.SetTimeScale(0);
    channel.OnRaise();
    // These 120 frames add no scaled time, so the full 0.5 s is still owed afterwards and takes
    // exactly 30 frames at scale 1. A wait counted in frames or real time would have ended here.
    Steps(120);
    EXPECT_TRUE(journal->entries.empty());
    runtime.SetTimeScale(1);
    Steps(30);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"none"}));
}

TEST_F(GameEventSOListenerTest, EachRaiseDuringAWaitRunsOnceWithItsOwnPayload) {
    GameEventSO& channel = Channel();
    tarn::GameObject* root = Spawn(json::array({Listener(0.5f)}), true, "Listener");
    auto* journal = root->GetComponent<TestJournal>();
    channel.Raise(GameEventPayload::Box(false));
    // The first wait ends on frame 30 and the second, begun 12 frames later, on frame 42. A single
    // shared timer or payload slot would lose the first answer or change its text.
    Steps(12);
    channel.Raise(root);
    Steps(60);
    ASSERT_EQ(journal->Texts(), (std::vector<std::string>{"bool false", "object Listener"}));
    EXPECT_EQ(journal->entries[1].frame - journal->entries[0].frame, 12);
}

TEST_F(GameEventSOListenerTest, EndingTheHostDuringTheWaitCancelsTheResponse) {
    struct Case {
        const char* name;
        void (*end)(tarn::Runtime&, tarn::GameObject&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case;
    // whatever they act on comes in as arguments.
    const Case cases[] = {
        {"disabled", [](tarn::Runtime&, tarn::GameObject& root) { root.GetComponent<GameEventSOListener>()->SetEnabled(false); }},
        {"object deactivated", [](tarn::Runtime&, tarn::GameObject& root) { root.SetActive(false); }},
        {"destroyed", [](tarn::Runtime& runtime, tarn::GameObject& root) { runtime.Destroy(root.GetComponent<GameEventSOListener>()); }},
    };
    GameEventSO& channel = Channel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::GameObject* root = Spawn(json::array({Listener(0.5f)}));
        auto* journal = root->GetComponent<TestJournal>();
        channel.OnRaise();
        // Ten of the 30 frames have passed, so the response is still pending when the host ends.
        // The 60 frames that follow cover the remaining 20 with room to spare.
        Steps(10);
        c.end(runtime, *root);
        Steps(60);
        EXPECT_TRUE(journal->entries.empty());
        // This second raise checks the subscription itself: cancelling the pending wait would not
        // be enough if the channel could start a new one.
        channel.OnRaise();
        Steps(60);
        EXPECT_TRUE(journal->entries.empty()) << "a host that is off no longer hears the channel";
    }
}

TEST_F(GameEventSOListenerTest, AnObjectPayloadDestroyedDuringTheWaitArrivesAsNone) {
    GameEventSO& channel = Channel();
    auto* journal = Spawn(json::array({Listener(0.5f)}))->GetComponent<TestJournal>();
    tarn::GameObject* doomed = runtime.CreateGameObject("Doomed");
    channel.Raise(doomed);
    // The object goes while the payload is waiting, so the payload has to notice the destruction
    // when it is delivered; a bare pointer kept across the wait would dangle.
    runtime.Destroy(doomed);
    Steps(30);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"none"}));
}

TEST_F(GameEventSOListenerTest, ADisabledListenerHearsNothingUntilEnabledAgain) {
    GameEventSO& channel = Channel();
    tarn::GameObject* root = Spawn(json::array({Listener(0)}));
    auto* journal = root->GetComponent<TestJournal>();
    auto* listener = root->GetComponent<GameEventSOListener>();
    listener->SetEnabled(false);
    channel.OnRaise();
    EXPECT_TRUE(journal->entries.empty());
    // Disabling marks the record, and it is the raise above that takes it off the list, so this
    // holds after the raise rather than straight after SetEnabled.
    EXPECT_TRUE(channel.ListGameEvent().empty());
    listener->SetEnabled(true);
    channel.OnRaise();
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"none"}));
    EXPECT_EQ(channel.ListGameEvent().front()->listener, "Spawned");
}

TEST_F(GameEventSOListenerTest, WithoutAChannelOnlyTheDirectEntryPointResponds) {
    Channel();
    json listener = Listener(0);
    listener["fields"].erase("onGameEvent");
    tarn::GameObject* root = Spawn(json::array({listener}));
    auto* journal = root->GetComponent<TestJournal>();
    // Switching off and on runs the unsubscribe and subscribe paths with no channel set, and both
    // have to tolerate that. The direct call then answers at once, because the delay is 0, and
    // carries no payload.
    root->GetComponent<GameEventSOListener>()->SetEnabled(false);
    root->GetComponent<GameEventSOListener>()->SetEnabled(true);
    root->GetComponent<GameEventSOListener>()->In_GameEventListener_Raise();
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"none"}));
}

TEST_F(GameEventSOListenerTest, ContentRaisesChannelsWithNoPayloadOrPassesThePayloadOn) {
    GameEventSO& first = Channel("Events/OnFirst");
    Channel("Events/OnSecond");
    Channel("Events/OnButton");
    // The relay hears the first channel and calls Raise on the second, handing on the payload it
    // got. It sets no delay, and the checks below rely on the whole chain finishing inside the
    // first raise.
    json relay = {{"type", "GameEventSOListener"},
                  {"fields",
                   {{"onGameEvent", {{"asset", "Events/OnFirst"}}},
                    {"response", json::array({{{"target", {{"asset", "Events/OnSecond"}}}, {"call", "Raise"}}})}}}};
    // This list passes no argument to its calls, so it uses OnRaise, and the listener on that
    // channel notes "none".
    json button = {{"type", "InvokeCallbackList"},
                   {"fields", {{"_response", json::array({{{"target", {{"asset", "Events/OnButton"}}}, {"call", "OnRaise"}}})}}}};
    tarn::GameObject* root =
        Spawn(json::array({relay, Listener(0, "Events/OnSecond"), Listener(0, "Events/OnButton"), button}), true, "Root");
    auto* journal = root->GetComponent<TestJournal>();

    first.Raise(GameEventPayload::Box(true));
    first.Raise(root);
    root->GetComponent<Tarn_GameEvent::InvokeCallbackList>()->InvokeEvents();
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"bool true", "object Root", "none"}));
}

TEST_F(GameEventSOListenerTest, RaiseNeedsAListThatPassesAPayload) {
    Channel();
    // Here Raise is put in a list that has no payload to give. The mismatch is reported while the
    // template loads, before any object is spawned from it, with the file and the path to the call
    // in the message.
    Write("Prefab/Wrong.json",
          json{{"kind", "template"},
               {"root",
                {{"name", "Root"},
                 {"components",
                  {{{"type", "InvokeCallbackList"},
                    {"fields", {{"_response", json::array({{{"target", {{"asset", "Events/OnTest"}}}, {"call", "Raise"}}})}}}}}}}}});
    Library().LoadTemplate("Prefab/Wrong");
    ASSERT_EQ(Library().errors().size(), 1u);
    EXPECT_EQ(Library().errors().front().ToString(),
              "Prefab/Wrong.json:/root/components/0/fields/_response/0/call: operation 'Raise' needs an argument that this list does not pass");
}
