/*
 * These tests build small levels from JSON, drive them through the same event channels the level
 * listens to, and compare what comes out: channel messages, journal notes, the shared stage record
 * and the analytics events. The fixture writes the assets first, then hooks a log to the start and
 * result channels and sets up two answer buttons outside the level. A test calls MakeLevel, starts
 * the level with PlayLevel or a second-chance event, and moves on by answering or ending stages.
 * The record, the channels and the log belong to the fixture, so state left by one level is still
 * there for the next level of the same test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Game/Levels/LevelComponent.h"
#include "Game/Levels/StageChoiceDataSO.h"
#include "Game/Levels/StageComponent.h"
#include "LevelContent.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"
#include "tests/game/GameContentFixture.h"

using namespace levels_test;
using Tarn_GameEvent::GameEventSO;

namespace {

class LevelFlowTest : public ::testing::Test {
protected:
    // The assets have to be written before Channel can look them up. The answers need a loaded
    // channel for their constructor, which is why they sit in an optional that is filled last.
    LevelFlowTest() {
        WriteFlowAssets(session);
        log.Hear(Channel("OnStageStart"), "start");
        log.Hear(Channel("OnGameResult"), "result");
        answers.emplace(session.runtime(), Channel("OnButtonAnswerClicked"));
    }

    // The asset is dereferenced unchecked, so the name must be one that WriteFlowAssets has
    // written.
    GameEventSO& Channel(const std::string& name) { return *session.Asset<GameEventSO>("Events/" + name); }
    StageChoiceDataSO& Record() { return *session.Asset<StageChoiceDataSO>("Levels/StageChoiceData"); }

    // Instantiates the level and hears its channels; the level is not started.
    LevelComponent* MakeLevel(int levelIndex, int stages, const std::vector<int>& inactive = {}) {
        // Content files load once per run, so every variant gets its own path.
        const std::string path = "Levels/Level" + std::to_string(made++);
        session.Write(path, LevelTemplate(levelIndex, stages, inactive));
        // Faults pile up in the library over a test with several levels, so only those added from
        // this point on are compared.
        const std::size_t before = session.library().errors().size();
        tarn::GameObject* root = session.Instantiate(path);
        std::string faults;
        for (std::size_t i = before; i < session.library().errors().size(); ++i)
            faults += session.library().errors()[i].ToString() + "\n";
        // A level with no stages must report exactly one fault and still be instantiated; with one
        // or more stages, no fault is accepted.
        EXPECT_EQ(
            faults,
            stages == 0
                ? path + ".json:/root/components/0/fields/_arrStages: a level needs at least one stage\n"
                : "");
        // The expectation above does not stop the test, so callers check the returned pointer
        // themselves.
        if (!root) return nullptr;
        // The journal belongs to the newest level. Once a test destroys that level, the pointer
        // must not be used until MakeLevel sets it again.
        journal = root->GetComponent<game_test::TestJournal>();
        return root->GetComponent<LevelComponent>();
    }
    // The index works because LevelTemplate puts the stages directly under the root in playing
    // order.
    StageComponent& Stage(LevelComponent& level, int index) {
        return *level.gameObject().transform().GetChild(index)->gameObject().GetComponent<StageComponent>();
    }
    // The stage's content: the player answers, the result shows, the stage ends.
    void Answer(LevelComponent& level, bool correct) {
        // The stage is fetched once, because ending it can make the next one current. A failed
        // assertion here leaves only this helper, not the calling test.
        StageComponent* stage = level.CurrentStage();
        ASSERT_NE(stage, nullptr);
        stage->OnShowButtonsChoice();
        answers->Click(correct);
        stage->OnResultButtonsChoice();
        // The end of the stage reads the clicked answer: a right one starts the next stage or,
        // after the last, sends the result true; a wrong one sends false and keeps the index.
        stage->OnEndStage();
    }
    // The list covers the whole test so far, so a caller that wants only new events must remember
    // the earlier count.
    std::vector<std::string> Sent() {
        std::vector<std::string> names;
        for (const auto& event : session.events()->ReadAll()) names.push_back(event.name);
        return names;
    }

    // Declared first and so destroyed last: the answers keep a reference to a channel loaded
    // through it.
    tarn::testing::ContentSession session;
    ChannelLog log;
    std::optional<Answers> answers;
    game_test::TestJournal* journal = nullptr;
    int made = 0;
};

}  // namespace

TEST_F(LevelFlowTest, CorrectAnswersWalkTheStagesInOrderAndWinOnceAfterTheLast) {
    LevelComponent* level = MakeLevel(1, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->TotalStage(), 3);
    // Until the level is played no stage is current, which reads as -1.
    EXPECT_EQ(level->CurrentStageIndex(), -1);
    std::vector<int> indexAtStart;
    // The probe samples the record while the start event is being delivered, which proves that the
    // index is written before the stage is announced.
    auto record = std::make_shared<Tarn_GameEvent::GameEventData>(
        "probe", [&](const Tarn_GameEvent::GameEventPayload&) { indexAtStart.push_back(Record().StageIndex); });
    Channel("OnStageStart").Subscribe(record);

    level->PlayLevel();
    for (int i = 0; i < 3; ++i) Answer(*level, true);

    EXPECT_EQ(log.lines, (std::vector<std::string>{"start Stage0", "start Stage1", "start Stage2", "result true"}));
    EXPECT_EQ(indexAtStart, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"setup 0", "setup 1", "setup 2"}));
    // After the win the index is one past the last stage: 3 with stages 0 to 2.
    EXPECT_EQ(level->CurrentStageIndex(), 3);
}

TEST_F(LevelFlowTest, AWrongAnswerLosesAndASecondChanceResumesTheSameStage) {
    LevelComponent* level = MakeLevel(1, 3);
    ASSERT_NE(level, nullptr);
    level->PlayLevel();
    Answer(*level, true);
    Answer(*level, false);
    EXPECT_EQ(log.lines.back(), "result false");
    EXPECT_EQ(Record().StageIndex, 1);
    EXPECT_FALSE(Record().IsCorrectAnswer);

    // Emptied so that the next checks see only what the second chance and the later answer bring.
    log.lines.clear();
    // The second chance resumes stage 1 quietly: its own note appears in the journal, but no start
    // is announced.
    Channel("OnSecondChanceClicked").Raise({});
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Record().StageIndex, 1);
    EXPECT_EQ(journal->Texts().back(), "second chance 1");

    Answer(*level, true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start Stage2"}));
    EXPECT_EQ(Record().StageIndex, 2);
}

TEST_F(LevelFlowTest, TheFirstThreeStagesOfALevelAreMilestonesSentOnce) {
    struct Case {
        int levelIndex;
        int stage;
        const char* sent;
    };
    // The level number is padded to two digits and the stage counts from one, so level 7, stage 0
    // gives "level_07_1". Stage index 3 lies past the three milestones and sends nothing.
    const Case cases[] = {
        {7, 0, "level_07_1"}, {7, 1, "level_07_2"}, {7, 2, "level_07_3"}, {7, 3, nullptr},
        {5, 0, "level_05_1"}, {12, 2, "level_12_3"}, {0, 0, "level_00_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelIndex << ", stage " << c.stage);
        // Stored preferences would otherwise carry over from one case to the next.
        session.prefs()->DeleteAll();
        const std::size_t before = Sent().size();
        LevelComponent* level = MakeLevel(c.levelIndex, 4);
        ASSERT_NE(level, nullptr);
        level->PlayLevel();
        // With the record set by hand, stages can be ended without a click, so the stages passed
        // on the way send no milestone and the count below sees only the last one.
        Record().IsCorrectAnswer = true;
        for (int i = 0; i < c.stage; ++i) level->CurrentStage()->OnEndStage();
        ASSERT_EQ(level->CurrentStageIndex(), c.stage);
        // The second click in the same stage (after a second chance) reaches the tracker again,
        // but the milestone only once.
        answers->Click(false);
        answers->Click(true);
        const std::vector<std::string> sent = Sent();
        if (c.sent) {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), c.sent);
        } else {
            EXPECT_EQ(sent.size(), before);
        }
        EXPECT_TRUE(Record().IsCorrectAnswer);
        // All levels listen to the same channels; one left alive would also react to the clicks of
        // the next case.
        session.runtime().Destroy(&level->gameObject());
        session.runtime().Step(1 / 60.0);
    }
}

TEST_F(LevelFlowTest, ReplayingAStageRunsItsSetupAgainWithoutAnnouncingIt) {
    LevelComponent* level = MakeLevel(1, 3);
    ASSERT_NE(level, nullptr);
    level->PlayLevel();
    Answer(*level, true);
    log.lines.clear();
    // Replaying goes to the stage directly, not through the level, so the index stays at 1.
    Stage(*level, 1).OnReplay();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Record().StageIndex, 1);
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"setup 0", "setup 1", "setup 1"}));

    // Playing the level again starts from stage 0 and does announce it.
    level->PlayLevel();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start Stage0"}));
    EXPECT_EQ(Record().StageIndex, 0);
    EXPECT_EQ(journal->Texts().back(), "setup 0");
}

TEST_F(LevelFlowTest, TheStageHandsItsAnswersToTheButtonChannels) {
    LevelComponent* level = MakeLevel(1, 1);
    ASSERT_NE(level, nullptr);
    std::vector<std::string> heard;
    auto hear = [&](const std::string& label) {
        // The label is copied because the callback outlives this call, while the shared list is
        // captured by reference.
        return std::make_shared<Tarn_GameEvent::GameEventData>("probe", [&heard, label](const Tarn_GameEvent::GameEventPayload& data) {
            const auto* answers = data.Get<StageComponent::ButtonChoiceArray>();
            heard.push_back(label + (answers ? " " + std::to_string(answers->size()) : " none"));
            EXPECT_NE(dynamic_cast<const StageComponent*>(data.owner()), nullptr);
        });
    };
    auto show = hear("show");
    auto result = hear("result");
    Channel("OnShowButtonsChoice").Subscribe(show);
    Channel("OnResultAnswer").Subscribe(result);
    level->PlayLevel();
    Answer(*level, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"show 2", "result 2"}));
}

TEST_F(LevelFlowTest, OddStartsAndPayloadsDoNoHarm) {
    {
        SCOPED_TRACE("a level without stages is a content fault, and if played wins at once");
        LevelComponent* level = MakeLevel(1, 0);
        ASSERT_NE(level, nullptr);
        level->PlayLevel();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"result true"}));
        session.runtime().Destroy(&level->gameObject());
        session.runtime().Step(1 / 60.0);
        log.lines.clear();
    }
    {
        SCOPED_TRACE("a second chance before any stage starts the level");
        LevelComponent* level = MakeLevel(1, 2);
        ASSERT_NE(level, nullptr);
        // With no stage to resume, this acts like PlayLevel: stage 0 is announced and notes its
        // setup, not a second chance.
        Channel("OnSecondChanceClicked").Raise({});
        EXPECT_EQ(log.lines, (std::vector<std::string>{"start Stage0"}));
        EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"setup 0"}));

        SCOPED_TRACE("a click payload that is not an answer button is ignored");
        // Set to true first, so that a wrongly accepted payload would show as a change to false.
        Record().IsCorrectAnswer = true;
        Channel("OnButtonAnswerClicked").Raise(journal);
        Channel("OnButtonAnswerClicked").Raise(Tarn_GameEvent::GameEventPayload::Box(false));
        EXPECT_TRUE(Record().IsCorrectAnswer);
        EXPECT_TRUE(Sent().empty());

        SCOPED_TRACE("a destroyed level hears no more clicks");
        session.runtime().Destroy(&level->gameObject());
        session.runtime().Step(1 / 60.0);
        // The buttons live outside the level, so they can still click after it is gone.
        answers->Click(false);
        EXPECT_TRUE(Record().IsCorrectAnswer);
        log.lines.clear();
    }
    {
        SCOPED_TRACE("an inactive stage neither sets up nor takes a second chance");
        // The level still counts and announces the inactive stage 0; only the stage's own authored
        // calls stay silent.
        LevelComponent* level = MakeLevel(1, 2, {0});
        ASSERT_NE(level, nullptr);
        level->PlayLevel();
        EXPECT_EQ(log.lines, (std::vector<std::string>{"start Stage0"}));
        EXPECT_TRUE(journal->Texts().empty());
        Channel("OnSecondChanceClicked").Raise({});
        EXPECT_TRUE(journal->Texts().empty());
        EXPECT_EQ(level->CurrentStageIndex(), 0);
    }
}

TEST_F(LevelFlowTest, TheStageRecordReadsAsTheStageIndexCondition) {
    StageChoiceDataSO& record = Record();
    record.StageIndex = 4;
    // Reading through the base reference checks the interface that conditions use, not the field
    // itself.
    const Tarn_Conditions_Inspector_Game::ITypeCondition<int>& condition = record;
    EXPECT_EQ(condition.ValueCondition(), 4);
}
