/*
 * Checks a row of stage markers that is rebuilt for each level and then follows the stages as they
 * are played. The constructor writes a small prefab, a four-level list and the display, and Play
 * puts a real level through its start and announces it on the play-level channel. From there the
 * tests move things along by clicks, stage calls and raw event raises, and read the result back as
 * short marker strings. The display keeps two lists: the pool of items made so far and the items
 * in use for the current level. The fixture is shared by name only: each test gets a fresh one
 * with its own session.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Game/Levels/LevelComponent.h"
#include "Game/Levels/StageComponent.h"
#include "UI/GamePlay/LevelProgressDisplay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/GameContentFixture.h"
#include "tests/game/Levels/LevelContent.h"

using namespace tarn::testing::content;
using Tarn_GameEvent::GameEventSO;

namespace {

// The left and right paddings differ, and both differ from the spacing, so a width that mixes them
// up or counts one twice does not come out right by chance.
constexpr float kSpacing = 10;
constexpr int kPaddingLeft = 5;
constexpr int kPaddingRight = 7;
constexpr float kItemWidth = 40;

class LevelProgressDisplayTest : public ::testing::Test {
protected:
    LevelProgressDisplayTest() {
        levels_test::WriteFlowAssets(session);
        json rect = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {kItemWidth, 40}}}}};
        // The order of these children matters: Markers reads them by index as current, right and
        // wrong.
        json item = Node("Item", json::array(), {Node("Current"), Node("Correct"), Node("Wrong")});
        item["transform"] = rect;
        // All markers start off, so any that is on was switched on by the display.
        for (auto& marker : item["children"]) marker["active"] = false;
        session.Write("Prefab/ProgressItem", Template(item));
        // A list of four levels: the level shown as 4 is the last one.
        session.Write("Levels/Any", Template(Node("Any")));
        // The four entries share one template because only their number matters here: it decides
        // which level counts as the last.
        session.Write("Levels/Four", Asset("LevelsContainerSO", {{"_levels", json::array({{{"template", "Levels/Any"}},
                                                                                           {{"template", "Levels/Any"}},
                                                                                           {{"template", "Levels/Any"}},
                                                                                           {{"template", "Levels/Any"}}})}}));

        json display = Node("Display", {
            Component("HorizontalLayoutGroup", {{"_spacing", kSpacing},
                                                {"_padding", {{"left", kPaddingLeft}, {"right", kPaddingRight}, {"top", 0}, {"bottom", 0}}},
                                                {"_childForceExpandWidth", false}}),
            Component("LevelProgressDisplay", {
                {"_startLevelProgressText", ComponentRef("Display/Start", "Text")},
                {"_nextLevelProgressText", ComponentRef("Display/Next", "Text")},
                {"_horizontalLayoutGroup", ComponentRef("Display", "HorizontalLayoutGroup")},
                {"_onPlayLevelEvent", AssetRef("Events/OnPlayLevel")},
                {"_onStageStartEvent", AssetRef("Events/OnStageStart")},
                {"_onButtonAnswerClickedEvent", AssetRef("Events/OnButtonAnswerClicked")},
                {"_onResultAnswerEvent", AssetRef("Events/OnResultAnswer")},
                {"_onSecondChanceClickedEvent", AssetRef("Events/OnSecondChanceClicked")},
                {"_centerProgresItemPrefab", {{"template", "Prefab/ProgressItem"}}},
                {"_levelsContainerSO", AssetRef("Levels/Four")},
                {"_lastLevelMark", {{"object", "Display/LastMark"}}},
            })},
            {Node("Start", {Component("Text")}), Node("Next", {Component("Text")}), Node("LastMark")});
        // The authored width of 500 matches none of the widths the tests expect, so a row that was
        // never resized is noticed.
        display["transform"] = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {500, 60}}}}};
        session.Write("Prefab/Display", Template(display));
        root = session.Instantiate("Prefab/Display");
        // A constructor cannot use the ASSERT macros, since they return from the function.
        // Failures are only recorded here, display_ stays null when there is no root, and each
        // test asserts on it before going on.
        EXPECT_EQ(session.Errors(), "");
        display_ = root ? root->GetComponent<LevelProgressDisplay>() : nullptr;
        // Built only now because it needs the answer channel, whose asset does not exist until the
        // constructor has written it; hence the optional.
        answers.emplace(session.runtime(), Channel("OnButtonAnswerClicked"));
        Steps(1);
    }

    GameEventSO& Channel(const std::string& name) { return *session.Asset<GameEventSO>("Events/" + name); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) session.runtime().Step(1 / 60.0);
    }
    // Starts a level the way the game manager does: PlayLevel, then the play-level raise.
    LevelComponent* Play(int levelIndex, int stages) {
        // Each level gets a path of its own, so a template loaded earlier under the same path
        // cannot stand in for the new one.
        const std::string path = "Levels/Level" + std::to_string(made++);
        session.Write(path, levels_test::LevelTemplate(levelIndex, stages));
        tarn::GameObject* level = session.Instantiate(path);
        EXPECT_NE(level, nullptr) << session.Errors();
        if (!level) return nullptr;
        // The old level goes only after the new one has been made, so a failed instantiation
        // leaves the current level in place.
        if (current) session.runtime().Destroy(&current->gameObject());
        current = level->GetComponent<LevelComponent>();
        current->PlayLevel();
        Channel("OnPlayLevel").Raise(current.get());
        return current.get();
    }
    // Which markers of an item are on, as "C", "R" and "W" for current, right and wrong.
    static std::string Markers(const tarn::GameObject& item) {
        std::string on;
        const char* names = "CRW";
        for (int i = 0; i < 3; ++i) {
            if (item.children()[static_cast<std::size_t>(i)]->activeSelf()) on += names[i];
        }
        return on;
    }
    // Reads the items in use, not the pool, so the result has one string per stage of the current
    // level: {"CR", "C", ""} is a stage answered right, the one being played and one still to
    // come.
    std::vector<std::string> RowMarkers() const {
        std::vector<std::string> row;
        for (const auto& item : display_->AllItems()) row.push_back(Markers(*item));
        return row;
    }
    // The cast holds because the display's root is authored with a RectTransform.
    float RowWidth() const { return static_cast<tarn::RectTransform&>(root->transform()).sizeDelta().x; }
    bool Shown(const char* child) const {
        for (const auto& node : root->children()) {
            if (node->name() == child) return node->activeSelf();
        }
        return false;
    }
    std::string TextOf(const char* child) const {
        for (const auto& node : root->children()) {
            if (node->name() == child) return node->GetComponent<tarn::Text>()->text();
        }
        return "?";
    }

    // Declared before the members that work on its runtime. Members are destroyed in reverse
    // order, so the answers and the level reference go before the session does.
    tarn::testing::ContentSession session;
    tarn::GameObject* root = nullptr;
    LevelProgressDisplay* display_ = nullptr;
    std::optional<levels_test::Answers> answers;
    tarn::Ref<LevelComponent> current;
    int made = 0;
};

}  // namespace

TEST_F(LevelProgressDisplayTest, EachLevelRebuildsTheRowFromPooledItemsAndSizesItAfterTheLayoutWait) {
    ASSERT_NE(display_, nullptr);
    struct Case {
        int levelIndex;
        int stages;
        std::size_t pool;
    };
    // The pool only grows: 3 stages make 3 items, 2 stages reuse them, 5 stages add 2 more, and 1
    // stage keeps all 5 with 4 hidden. The last case is also the last level of the list.
    const Case cases[] = {{1, 3, 3}, {2, 2, 3}, {3, 5, 5}, {4, 1, 5}};
    std::vector<tarn::GameObject*> firstItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelIndex << " with " << c.stages << " stages");
        // Taken before the level starts, since the row must keep this width until the layout wait
        // is over.
        const float widthBefore = RowWidth();
        std::vector<tarn::GameObject*> poolBefore;
        for (const auto& item : display_->Pool()) poolBefore.push_back(item.get());
        ASSERT_NE(Play(c.levelIndex, c.stages), nullptr);

        ASSERT_EQ(display_->Pool().size(), c.pool);
        for (std::size_t i = 0; i < poolBefore.size(); ++i) EXPECT_EQ(display_->Pool()[i].get(), poolBefore[i]) << "pooled items are reused";
        ASSERT_EQ(display_->AllItems().size(), static_cast<std::size_t>(c.stages));
        std::vector<std::string> expected(static_cast<std::size_t>(c.stages), "");
        expected[0] = "C";
        EXPECT_EQ(RowMarkers(), expected);
        int active = 0;
        for (const auto& item : display_->Pool()) active += item->activeSelf();
        EXPECT_EQ(active, c.stages) << "items beyond the level's stages stay hidden";
        EXPECT_EQ(TextOf("Start"), std::to_string(c.levelIndex));
        EXPECT_EQ(TextOf("Next"), std::to_string(c.levelIndex + 1));
        EXPECT_EQ(Shown("Next"), c.levelIndex < 4) << "no level 5 to announce";
        EXPECT_EQ(Shown("LastMark"), c.levelIndex == 4);

        Steps(1);
        EXPECT_FLOAT_EQ(RowWidth(), widthBefore) << "0.017 s is within the layout wait";
        // The second frame brings the time to about 0.033 s, past the wait. For 3 stages the width
        // is then 10 * 2 + 5 + 7 + 40 * 3 = 152, and for a single stage, with no spacing, 5 + 7 +
        // 40 = 52.
        Steps(1);
        EXPECT_FLOAT_EQ(RowWidth(), kSpacing * static_cast<float>(c.stages - 1) + kPaddingLeft + kPaddingRight +
                                        kItemWidth * static_cast<float>(c.stages));
    }
}

TEST_F(LevelProgressDisplayTest, MarkersFollowTheStagesAnswersAndSecondChances) {
    ASSERT_NE(display_, nullptr);
    LevelComponent* level = Play(1, 3);
    ASSERT_NE(level, nullptr);
    // An answer takes two steps: the click, then the result call on the stage that is current at
    // that moment. The stage is looked up anew each time because OnEndStage moves the level on.
    auto answer = [&](bool correct) {
        answers->Click(correct);
        level->CurrentStage()->OnResultButtonsChoice();
    };
    answer(true);
    // "C" stays on beside the result, and it stays on for finished stages too: it marks stages
    // reached, not just the one being played.
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"CR", "", ""}));
    level->CurrentStage()->OnEndStage();
    answer(false);
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"CR", "CW", ""}));
    // A second chance takes the wrong mark off the current item only; the first item keeps its
    // "CR".
    Channel("OnSecondChanceClicked").Raise({});
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"CR", "C", ""}));
    answer(true);
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"CR", "CR", ""}));
    level->CurrentStage()->OnEndStage();
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"CR", "CR", "C"}));

    SCOPED_TRACE("the next level's row starts clean");
    Play(2, 3);
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"C", "", ""}));
    EXPECT_EQ(display_->CurrentStageIndex(), 0);
}

TEST_F(LevelProgressDisplayTest, OddPayloadsAndDestroyedItemsAreHandled) {
    ASSERT_NE(display_, nullptr);
    ASSERT_NE(Play(1, 2), nullptr);
    // Three payloads the display has to ignore: none at all, a boxed number where a level is
    // expected, and a component that is not a stage.
    Channel("OnPlayLevel").Raise({});
    Channel("OnPlayLevel").Raise(Tarn_GameEvent::GameEventPayload::Box(1));
    Channel("OnStageStart").Raise(display_);
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"C", ""}));
    EXPECT_EQ(display_->CurrentStageIndex(), 0);

    SCOPED_TRACE("a stage start past the last item moves the index only");
    // Only the click and the end of the stage are run, without the result call, so the first item
    // gets no right mark.
    answers->Click(true);
    current->CurrentStage()->OnEndStage();
    // The level has already started its second stage, so the index is 1. Raising the same stage
    // again moves it to 2, which shows that the index counts raises; with two items there is
    // nothing at 2 to mark.
    Channel("OnStageStart").Raise(current->CurrentStage());
    EXPECT_EQ(display_->CurrentStageIndex(), 2);
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"C", "C"}));

    SCOPED_TRACE("a pooled item destroyed elsewhere is dropped and made anew");
    // Held by reference, not as a plain pointer, while the object is destroyed behind the
    // display's back.
    tarn::Ref<tarn::GameObject> gone = display_->Pool().front();
    session.runtime().Destroy(gone.get());
    Steps(1);
    ASSERT_NE(Play(2, 2), nullptr);
    // Of the two pooled items one is gone, so one is made anew and the size is 2 again. A dead
    // entry left in the list would fail the check below.
    EXPECT_EQ(display_->Pool().size(), 2u);
    for (const auto& item : display_->Pool()) EXPECT_TRUE(item);
    EXPECT_EQ(RowMarkers(), (std::vector<std::string>{"C", ""}));
}
