/*
 * Checks that a named milestone reaches the analytics SDK once and is then remembered in the
 * stored preferences. The tests send through TrackData or through authored content, then compare
 * three traces: the events the session recorded, the "AEV : " log lines and the marker key in the
 * store. Restart stands for a new run that keeps store and events, while DeleteAll stands for a
 * fresh installation. Sending needs a name, an SDK and a store; if one is absent, no event is
 * sent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "Game/AnalyticsLogEvent.h"
#include "Game/TrackData.h"
#include "support/ContentSession.h"
#include "Utility/ConditionsInspector/BoolCondition.h"

using tarn::testing::ContentSession;
using namespace tarn::testing::content;

namespace {

std::vector<std::string> EventNames(ContentSession& session) {
    std::vector<std::string> names;
    for (const auto& event : session.events()->ReadAll()) names.push_back(event.name);
    return names;
}

int AevLines() {
    int count = 0;
    // rfind with position 0 can only match at the very start, so this is a prefix test. Its result
    // adds 1 or 0 to the count.
    for (const auto& entry : tarn::Log::Entries()) count += entry.text.rfind("AEV : ", 0) == 0;
    return count;
}

// An SDK whose hand-over always fails.
class FailingSdk : public tarn::AnalyticsSdk {
public:
    // The session takes ownership of the SDK, so the count lives in the test, where it can still
    // be read after the hand-over.
    explicit FailingSdk(int* calls) : _calls(calls) {}
    void LogEvent(std::string_view) override {
        // Counted before the throw, so a failed attempt is seen as well.
        ++*_calls;
        throw std::runtime_error("network down");
    }
    void LogEvent(std::string_view, const std::vector<tarn::AnalyticsParameter>&) override { ++*_calls; }

private:
    int* _calls;
};

}  // namespace

TEST(TrackDataTest, AMilestoneIsSentOncePerInstallation) {
    ContentSession session;
    tarn::Log::ClearEntries();
    TrackData track;
    track.SendTrack(session.runtime(), "level_07_1");
    track.SendTrack(session.runtime(), "level_07_1");
    // A new TrackData object each time shows that the memory of sent events lies in the store, not
    // in the object.
    TrackData().SendTrack(session.runtime(), "level_00_1");
    EXPECT_EQ(EventNames(session), (std::vector<std::string>{"level_07_1", "level_00_1"}));
    EXPECT_TRUE(tarn::Log::Contains("AEV : level_07_1"));
    EXPECT_EQ(AevLines(), 2);
    EXPECT_EQ(session.prefs()->GetInt(TrackData::MarkerKey("level_07_1")), 1);
    // The marker lives under its own key; nothing is written under the bare event name.
    EXPECT_FALSE(session.prefs()->HasKey("level_07_1"));

    session.Restart();
    tarn::Log::ClearEntries();
    TrackData().SendTrack(session.runtime(), "level_07_1");
    TrackData().SendTrack(session.runtime(), "level_12_3");
    // The event list survives the restart, so the two earlier names are still there. Only
    // level_12_3 is new, which is why a single log line follows.
    EXPECT_EQ(EventNames(session), (std::vector<std::string>{"level_07_1", "level_00_1", "level_12_3"}));
    EXPECT_EQ(AevLines(), 1);

    // A reinstall starts with an empty store: every milestone counts again, once.
    session.prefs()->DeleteAll();
    session.Restart();
    TrackData().SendTrack(session.runtime(), "level_07_1");
    TrackData().SendTrack(session.runtime(), "level_07_1");
    // Three events from before plus one repeat make 4; the second send after the reinstall adds
    // nothing.
    EXPECT_EQ(EventNames(session).size(), 4u);
    EXPECT_EQ(EventNames(session).back(), "level_07_1");
}

TEST(TrackDataTest, AnEventNamedLikeAGameKeyLeavesThatKeyAloneAndOldMarkersStillCount) {
    struct Case {
        const char* what;
        const char* name;
        std::optional<int> bareKey;  // what the store holds under the event's own name
        bool sends;
    };
    // A bare 1 under the event's name counts as an old marker and stops the sending. The values 0
    // and 5, or no entry at all, belong to the game and don't.
    const Case cases[] = {
        {"ads not bought", "remove_ads", std::nullopt, true},
        {"ads switched back on", "remove_ads", 0, true},
        {"sound off", "sound_on", 0, true},
        {"a level index", "last_level", 5, true},
        {"a marker of an older build", "level_03_1", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentSession session;
        if (c.bareKey) session.prefs()->SetInt(c.name, *c.bareKey);
        TrackData().SendTrack(session.runtime(), c.name);
        TrackData().SendTrack(session.runtime(), c.name);
        EXPECT_EQ(EventNames(session).size(), c.sends ? 1u : 0u);
        EXPECT_EQ(session.prefs()->HasKey(c.name), c.bareKey.has_value());
        // The default of -1 tells a missing key from a stored 0. The value has to be the same
        // after sending as before, so switched-off sound stays off.
        EXPECT_EQ(session.prefs()->GetInt(c.name, -1), c.bareKey.value_or(-1));
        // When an old marker stops the sending, no new marker is written either, and the read
        // falls back to 0.
        EXPECT_EQ(session.prefs()->GetInt(TrackData::MarkerKey(c.name)), c.sends ? 1 : 0);
    }
}

TEST(TrackDataTest, AFailedHandOverCountsAsSentAndNeverReachesTheCaller) {
    // The session starts without its own SDK, so the failing one put in below is the one that gets
    // the call.
    ContentSession session({.prefs = true, .analytics = false});
    int calls = 0;
    session.runtime().SetService<tarn::AnalyticsSdk>(std::make_unique<FailingSdk>(&calls));
    EXPECT_NO_THROW(TrackData().SendTrack(session.runtime(), "level_01_2"));
    EXPECT_EQ(calls, 1);
    // The marker is set even though the hand-over threw, so the second send doesn't try again.
    EXPECT_EQ(session.prefs()->GetInt(TrackData::MarkerKey("level_01_2")), 1);
    TrackData().SendTrack(session.runtime(), "level_01_2");
    EXPECT_EQ(calls, 1);
}

TEST(TrackDataTest, WithoutAnSdkNothingIsMarked) {
    ContentSession session({.prefs = true, .analytics = false});
    TrackData().SendTrack(session.runtime(), "level_02_1");
    // Without an SDK the milestone stays unmarked, so it isn't used up by a run that could not
    // send it.
    EXPECT_FALSE(session.prefs()->HasKey(TrackData::MarkerKey("level_02_1")));
    // The opposite case: an SDK but no store. Nothing is sent, as nothing could remember that it
    // was.
    ContentSession noStore({.prefs = false, .analytics = true});
    TrackData().SendTrack(noStore.runtime(), "level_02_1");
    EXPECT_TRUE(EventNames(noStore).empty());
}

TEST(TrackDataTest, AnEventWithoutANameIsRefused) {
    ContentSession session;
    tarn::Log::ClearEntries();
    TrackData().SendTrack(session.runtime(), "");
    EXPECT_TRUE(EventNames(session).empty());
    EXPECT_FALSE(session.prefs()->HasKey(TrackData::MarkerKey("")));
    EXPECT_EQ(AevLines(), 0);
}

TEST(AnalyticsLogEventTest, AuthoredCallsSendTheNamedMilestoneOnce) {
    ContentSession session;
    session.Write("Assets/Always", Asset("BoolVariableSO", {{"valueDefault", true}}));
    // The authored list below holds this call twice, so a single press already tries to send the
    // event two times.
    json send = Call(ComponentRef("Tutorial", "AnalyticsLogEvent"), "OnLogEvent");
    session.Write("Prefab/Tutorial",
                  Template(Node("Tutorial", json::array({Component("AnalyticsLogEvent", {{"_nameEvent", "tutorial_done"}}),
                                                         Component("BoolCondition", {{"condition", {{"boolCondition", AssetRef("Assets/Always")},
                                                                                                    {"onTrueConditionEvent", json::array({send, send})}}}})}))));
    // A failed ASSERT leaves only this lambda, not the test around it, so the checks after press()
    // still run.
    auto press = [&] {
        tarn::GameObject* tutorial = session.Instantiate("Prefab/Tutorial");
        ASSERT_NE(tutorial, nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        tutorial->GetComponent<Tarn_Conditions_Inspector_Game::BoolCondition>()->In_Bool_Check_Condition();
    };
    press();
    EXPECT_EQ(EventNames(session), std::vector<std::string>{"tutorial_done"});
    // The prefab is instantiated anew after the restart, so only the store can stop the second
    // press from sending.
    session.Restart();
    press();
    EXPECT_EQ(EventNames(session), std::vector<std::string>{"tutorial_done"});
}
