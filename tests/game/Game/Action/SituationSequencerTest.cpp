/*
 * Plays an authored situation frame by frame and checks when its steps run, where it pauses and
 * how it is restored. The fixture writes the content, instantiates it and keeps pointers into the
 * resulting tree. Authored notes land in the journal and the shown buttons in the channel log, and
 * the tests compare both with the time stepped so far. Reaching the buttons saves a snapshot and
 * pauses; from there OnResume goes on with the remaining steps, while OnSecondChance goes back to
 * the saved state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Action/SituationSequencer.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"
#include "game/GameContentFixture.h"
#include "game/Levels/LevelContent.h"
#include "support/ContentSession.h"

namespace game_test {
namespace {

using namespace tarn::testing::content;
using json = nlohmann::json;
using Timeline::SituationSequencer;

json Note(const std::string& text) { return Call(ComponentRef("Situation", "TestJournal"), "Note", text); }

json CallbackAt(float time, const std::string& text) {
    return {{"time", time}, {"kind", "Callback"}, {"callback", json::array({Note(text)})}};
}

// A situation: a box slides from x 0 to x 10 over 2 s (from 0.5 s), a note at 1 s, the answer
// buttons at 1.5 s, and a closing note at 2 s.
json SituationTemplate(json events) {
    // The two event assets have to exist before the template is instantiated; SetUp has
    // WriteFlowAssets run first for that.
    json stage = Component("StageComponent", {{"_onShowButtonsChoiceEvent", AssetRef("Events/OnShowButtonsChoice")},
                                              {"_onResultAnswerEvent", AssetRef("Events/OnResultAnswer")}});
    json sequencer = Component("Timeline.SituationSequencer",
                               {{"_stage", ComponentRef("Situation", "StageComponent")},
                                {"_events", std::move(events)},
                                {"_restoreSituation",
                                 {{"restoreTransformInfors", json::array({{{"saveInfoTransform", ComponentRef("Situation/Box", "Transform")}}})}}}});
    return Template(Node("Situation", json::array({Component("TestJournal"), stage, sequencer}),
                         json::array({Node("Box")})));
}

json SlidingBoxEvents() {
    // The slide lasts from 0.5 s to 2.5 s, so it is still under way when the sequence pauses at
    // 1.5 s. That gives the snapshot a half-finished tween to keep.
    json tween = {{"time", 0.5}, {"kind", "Tween"},
                  {"tween", {{"controlObj", {{"object", "Situation/Box"}}}, {"origin", "Local"}, {"transformType", "Position"},
                             {"to", {10, 0, 0}}, {"duration", 2}}}};
    json choice = {{"time", 1.5}, {"kind", "ShowChoiceButton"}};
    // Listed out of time order on purpose: the sequence plays by time.
    return json::array({CallbackAt(2, "after"), CallbackAt(0, "start"), tween, CallbackAt(1, "middle"), choice});
}

class SituationSequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        levels_test::WriteFlowAssets(session);
        session.Write("Situation", SituationTemplate(SlidingBoxEvents()));
        root = session.Instantiate("Situation");
        ASSERT_NE(root, nullptr) << session.Errors();
        journal = root->GetComponent<TestJournal>();
        sequencer = root->GetComponent<SituationSequencer>();
        box = &root->transform().GetChild(0)->gameObject();
        auto* shown = session.Asset<Tarn_GameEvent::GameEventSO>("Events/OnShowButtonsChoice");
        // Listening starts before a test calls OnPlay, so the first showing of the buttons is
        // recorded too.
        channels.Hear(*shown, "buttons");
    }

    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that falls just below a whole
        // number doesn't lose one. For example, 1.5 s becomes 90 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) session.runtime().Step(1 / 60.0);
    }
    float BoxX() const { return box->transform().localPosition().x; }

    // Members are destroyed in reverse order, so the channel log goes before the session that
    // holds the asset it listens to.
    tarn::testing::ContentSession session;
    levels_test::ChannelLog channels;
    tarn::GameObject* root = nullptr;
    tarn::GameObject* box = nullptr;
    TestJournal* journal = nullptr;
    SituationSequencer* sequencer = nullptr;
};

TEST_F(SituationSequencerTest, PlaysByTimeAndPausesAtTheButtons) {
    sequencer->OnPlay();
    EXPECT_EQ(journal->Texts(), std::vector<std::string>{"start"}) << "a step at 0 runs within OnPlay";
    Seconds(1.0);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"start", "middle"}));
    EXPECT_TRUE(channels.lines.empty());
    Seconds(0.5);
    EXPECT_EQ(channels.lines, std::vector<std::string>{"buttons other"}) << "the stage shows its buttons at 1.5 s";
    EXPECT_FALSE(sequencer->IsPlaying());
    EXPECT_TRUE(sequencer->Snapshot().saved);
    // Sorted by time the steps are start (0), tween (1), middle (2), buttons (3) and after (4).
    // The snapshot holds the index of the buttons, not the place of that step in the authored
    // list.
    EXPECT_EQ(sequencer->Snapshot().eventIndex, 3);
    EXPECT_NEAR(BoxX(), 5, 0.2) << "halfway through its slide";
    Seconds(3);
    EXPECT_EQ(journal->Texts().size(), 2u) << "paused: the closing step waits";

    sequencer->OnResume();
    // The sequence resumes at 1.5 s, so 0.6 s more takes it just past the closing step at 2 s.
    Seconds(0.6);
    EXPECT_EQ(journal->Texts().back(), "after");
    EXPECT_FALSE(sequencer->IsPlaying()) << "the sequence ends after its last step";
}

TEST_F(SituationSequencerTest, SecondChanceRestoresTheSnapshotAndFinishesTheTweenFromThere) {
    sequencer->OnPlay();
    Seconds(1.5);
    ASSERT_FALSE(sequencer->IsPlaying());
    Seconds(2);  // the slide ends on its own while the buttons are up
    EXPECT_NEAR(BoxX(), 10, 1e-3);
    box->SetActive(false);  // the wrong outcome hides the box
    // With the old tweens gone, later movement of the box can only come from what the restore
    // starts.
    tarn::TweenEngine::Of(session.runtime()).KillAll(false);

    sequencer->OnSecondChance();
    EXPECT_NEAR(BoxX(), 5, 0.2) << "back where it was when the buttons came up";
    EXPECT_TRUE(box->activeSelf());
    // One line comes from the first pass and one from the restore, with no frame stepped in
    // between.
    EXPECT_EQ(channels.lines.size(), 2u) << "the buttons come up again at once";
    Seconds(0.5);
    // The remaining 5 units take 1 s, so half a second later the box is at 5 + 2.5 = 7.5.
    EXPECT_NEAR(BoxX(), 7.5, 0.3) << "the slide goes on for its remaining second";
    Seconds(0.6);
    EXPECT_NEAR(BoxX(), 10, 1e-3);
    // By now 1.1 s have passed since the second chance. A sequence that kept running from 1.5 s
    // would have reached the closing note at 2 s, so its absence shows the pause.
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"start", "middle"})) << "paused again at the buttons";
}

TEST_F(SituationSequencerTest, SecondChanceBeforeAnySnapshotPlaysFromTheStart) {
    sequencer->OnSecondChance();
    EXPECT_EQ(journal->Texts(), std::vector<std::string>{"start"});
    EXPECT_TRUE(sequencer->IsPlaying());
}

// At half speed 60 frames bring only 0.5 s of game time, short of the note at 1 s. The next 60
// frames reach it.
TEST_F(SituationSequencerTest, ScaledTimeDrivesTheSteps) {
    session.runtime().SetTimeScale(0.5f);
    sequencer->OnPlay();
    Seconds(1.0);
    EXPECT_EQ(journal->Texts(), std::vector<std::string>{"start"}) << "half a second of game time";
    Seconds(1.0);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"start", "middle"}));
}

}  // namespace
}  // namespace game_test
