/*
 * Runs one scene end to end from authored data alone, with no C++ call between loading and
 * checking. The result is read from three places: the journal on the scene object, the recorded
 * analytics events and the stored preferences. All assets have to be written before the scene that
 * refers to them is loaded.
 */
#include <gtest/gtest.h>

#include "Events/GameEventSO.h"
#include "Game/TrackData.h"
#include "GameContentFixture.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;

// One authored scene wiring the framework pieces together the way levels do: a start-up callback
// list checks a saved value, the true branch sends a milestone and raises a channel, and a listener
// on the channel answers.
TEST(FrameworkSceneTest, AuthoredCallsRunThroughChannelsConditionsAndAnalytics) {
    ContentSession session;
    session.Write("Events/OnPing", Asset("GameEventSO"));
    // No value is saved in this test, so the default of 2 is what gets compared. Against the
    // authored 2, Greater_Or_Equal holds exactly at its limit and the true branch runs.
    session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}, {"valueDefault", 2}}));
    const json flow = ComponentRef("Flow", "IntCondition");
    json scene = {
        {"kind", "scene"},
        {"roots",
         {Node("Flow",
               {Component("CustomCallbackList", {{"isRaiseStart", true}, {"_response", {Call(flow, "OnCheckCondition")}}}),
                Component("IntCondition",
                          {{"condition",
                            {{"compareType", "Greater_Or_Equal"},
                             {"valueComparative", AssetRef("Saved/LastLevel")},
                             {"valueComparedInside", 2},
                             {"onConditionTrueEvent",
                              {Call(ComponentRef("Flow", "AnalyticsLogEvent"), "OnLogEvent"),
                               Call(AssetRef("Events/OnPing"), "OnRaise")}},
                             {"onConditionFalseEvent", {Call(ComponentRef("Flow", "TestJournal"), "Note", "false branch")}}}}}),
                Component("AnalyticsLogEvent", {{"_nameEvent", "tutorial_done"}}),
                Component("GameEventSOListener",
                          {{"onGameEvent", AssetRef("Events/OnPing")},
                           {"response", {Call(ComponentRef("Flow", "TestJournal"), "Note", "pinged")}}}),
                Component("TestJournal")})}},
    };
    session.Write("Scenes/Framework", scene);
    ASSERT_TRUE(session.runtime().LoadScene("Framework")) << session.Errors();
    // Three frames give the start-up list time to run; everything after it follows from that one
    // call.
    for (int frame = 0; frame < 3; ++frame) session.runtime().Step(1 / 60.0);

    auto* journal = session.runtime().activeScene()->FindRoot("Flow")->GetComponent<game_test::TestJournal>();
    ASSERT_NE(journal, nullptr);
    // The listener wrote this entry, so the raise reached it. A note from the false branch would
    // show up here as a second or different text.
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"pinged"}));
    auto events = session.events()->ReadAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "tutorial_done");
    // Sending the event also leaves a marker in the preferences under a key derived from its name,
    // apart from the event record checked above.
    EXPECT_EQ(session.prefs()->GetInt(TrackData::MarkerKey("tutorial_done")), 1);
}
