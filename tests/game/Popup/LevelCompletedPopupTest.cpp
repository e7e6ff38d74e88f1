/*
 * Runs the level-completed popup inside a tiny authored game and checks which dancer it shows,
 * which animation it plays and when it brings up the levels-done popup. SetUp writes the assets
 * shared by the tests; Build then writes the level list and the popup for one case, instantiates
 * the container and saves the progress. A test calls Build first, since that sets `container`,
 * then shows the popup and steps frames of 20 ms. Results are read back from the active popups,
 * the saved values and the preferences.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/Popup/Extend/LevelCompletedPopup.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;
using Tarn_Popup::TarnPopupContainer;

namespace {

class LevelCompletedPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarn::Log::SetStderrEnabled(false);
        // Bones and animations only: nothing to draw, so no image is needed.
        session.Write("Skeletons/arm.skeleton", json::parse(R"({
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
          "animations": [
            {"name": "swing", "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]}}},
            {"name": "nod", "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}}
          ]})"));
        // The reference carries the .json ending, which the path given to Write above leaves off.
        session.Write("Skeletons/Arm", Asset("SkeletonDataAsset", {{"_skeletonJson", "Skeletons/arm.skeleton.json"}}));
        session.Write("LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}}));
        session.Write("AllDone", Asset("IntSaveAndLoadSO", {{"keyPrefab", "all_done"}}));
        session.Write("Level", Template(Node("Level")));
        session.Write("Popup/LevelsDone", Template(Popup("LevelsDone", "TarnPopup", "levels_done")));
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // The root starts inactive, and its hide event switches off the object called `name`, so a
    // hidden popup ends up inactive again.
    static json Popup(const std::string& name, const std::string& type, const std::string& id,
                      json fields = json::object(), json children = json::array()) {
        fields["popupId"] = id;
        fields["onHideEvent"] = {Call({{"object", name}}, "SetActive", false)};
        json root = Node(name, {Component(type, fields)}, std::move(children));
        root["active"] = false;
        return root;
    }

    // One dancer per minLevel, "Completed/Dance<i>", each allowed to dance `animations`.
    void Build(const std::vector<int>& minLevels, int levelCount, int lastLevel,
               const std::vector<std::string>& animations = {"swing"}) {
        // The popup is tested against the length of this list, so the entries can share one empty
        // level.
        json levels = json::array();
        for (int i = 0; i < levelCount; ++i) levels.push_back({{"template", "Level"}});
        session.Write("Levels", Asset("LevelsContainerSO", {{"_levels", levels}}));
        json dances = json::array();
        json dancers = json::array();
        // Dance i and child i are written in the same pass, so the indexes returned by Dancing()
        // are also indexes into minLevels.
        for (std::size_t i = 0; i < minLevels.size(); ++i) {
            const std::string name = "Dance" + std::to_string(i);
            dances.push_back({{"name", name},
                              {"minLevel", minLevels[i]},
                              {"CharacterDance", ComponentRef("Completed/" + name, "SkeletonGraphic")},
                              {"AnimationNames", animations}});
            json dancer = Node(name, {Component("SkeletonGraphic", {{"_skeletonDataAsset", AssetRef("Skeletons/Arm")}})});
            dancer["transform"] = {{"type", "RectTransform"}};
            dancers.push_back(dancer);
        }
        session.Write("Popup/Completed", Template(Popup("Completed", "LevelCompletedPopup", "level_completed",
                                                        {{"_arrDanceAnimationData", dances},
                                                         {"_lastLevel", AssetRef("LastLevel")},
                                                         {"_isCompletedAllLevel", AssetRef("AllDone")},
                                                         {"_levelsContainerSO", AssetRef("Levels")}},
                                                        dancers)));
        session.Write("Popups", Template(Node("Popups", {Component("TarnPopupContainer",
                                                                   {{"popupsPrefab", {{{"template", "Popup/Completed"}},
                                                                                      {{"template", "Popup/LevelsDone"}}}}})})));
        ASSERT_NE(session.Instantiate("Popups"), nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        container = TarnPopupContainer::Instance();
        // Progress is saved through the live assets once the container exists, and before the test
        // calls Show, which is when the popup picks its dancer.
        session.Asset<IntSaveAndLoadSO>("LastLevel")->Save(lastLevel);
        session.Asset<IntSaveAndLoadSO>("AllDone")->Save(0);
        Step();
    }

    // One frame is 1/50 s, so Step(5) is 0.1 s and Step(25) is 0.5 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session.runtime().Step(1 / 50.0);
    }

    LevelCompletedPopup* Popup() const { return dynamic_cast<LevelCompletedPopup*>(container->LastPopup()); }

    // Indexes of the dancers whose objects are shown.
    std::vector<int> Dancing() const {
        // Reads the bottom popup of the stack, so one must be active. Its children are the dancers
        // in the order Build added them.
        std::vector<int> shown;
        tarn::GameObject& completed = container->PopupsActive().front()->gameObject();
        for (std::size_t i = 0; i < completed.children().size(); ++i) {
            if (completed.children()[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }

    // Ids from the bottom popup to the top one. An empty entry becomes "gone", so a comparison
    // fails with a readable list instead of crashing.
    std::vector<std::string> Stack() const {
        std::vector<std::string> ids;
        for (const auto& popup : container->PopupsActive()) ids.push_back(popup ? popup->PopupId() : "gone");
        return ids;
    }

    ContentSession session;
    TarnPopupContainer* container = nullptr;
};

// A set of thresholds in dance order, the saved level, and the index of the dancer expected to
// show.
struct DanceCase {
    std::vector<int> minLevels;
    int lastLevel;
    int dancer;
};

class DanceChoiceTest : public LevelCompletedPopupTest, public ::testing::WithParamInterface<DanceCase> {};

TEST_P(DanceChoiceTest, TheFurthestReachedCharacterDancesAlone) {
    const DanceCase& c = GetParam();
    // A hundred levels keeps the saved levels used here, 75 at the highest, short of the end of
    // the list, so the levels-done popup stays out of the way.
    Build(c.minLevels, 100, c.lastLevel);
    container->Show("level_completed");
    EXPECT_EQ(Dancing(), std::vector<int>{c.dancer});
    auto& dancers = container->PopupsActive().front()->gameObject().children();
    auto* skeleton = dancers[c.dancer]->GetComponent<tarn::SkeletonGraphic>();
    // Asserted rather than expected, because the next line dereferences the track entry.
    ASSERT_NE(skeleton->AnimationState()->GetCurrent(0), nullptr);
    EXPECT_TRUE(skeleton->AnimationState()->GetCurrent(0)->Loop());
}

// With thresholds 0, 10 and 20, level 9 gives dancer 0 and level 10 gives dancer 1, so a threshold
// counts as soon as it is equalled. Level 75 stays with the last one. When no threshold is
// reached, the last dancer is used: level 3 against {5, 10} gives index 1, and level 0 against {7}
// gives index 0.
INSTANTIATE_TEST_SUITE_P(ByProgress, DanceChoiceTest,
                         ::testing::Values(DanceCase{{0, 10, 20}, 0, 0}, DanceCase{{0, 10, 20}, 9, 0},
                                           DanceCase{{0, 10, 20}, 10, 1}, DanceCase{{0, 10, 20}, 19, 1},
                                           DanceCase{{0, 10, 20}, 20, 2}, DanceCase{{0, 10, 20}, 75, 2},
                                           DanceCase{{5, 10}, 3, 1}, DanceCase{{7}, 0, 0}));

// Level 12 passes the threshold of 10 and shows dancer 1; level 3 passes only 0 and shows dancer
// 0. If the second Show left the earlier dancer on, the list would be {0, 1}.
TEST_F(LevelCompletedPopupTest, EachShowHidesTheLastDancerAndPicksAgain) {
    Build({0, 10}, 100, 12);
    container->Show("level_completed");
    EXPECT_EQ(Dancing(), std::vector<int>{1});
    container->HideLastPopup();
    session.Asset<IntSaveAndLoadSO>("LastLevel")->Save(3);
    container->Show("level_completed");
    EXPECT_EQ(Dancing(), std::vector<int>{0});
}

TEST_F(LevelCompletedPopupTest, TheDanceIsDrawnAtRandomAmongTheNames) {
    Build({0}, 100, 0, {"swing", "nod"});
    std::set<std::string> danced;
    // The draw is random, so the test repeats it. With two equally likely names and independent
    // draws, forty shows miss one of them with a chance of 2 in 2^40.
    for (int show = 0; show < 40; ++show) {
        container->Show("level_completed");
        auto* skeleton = container->PopupsActive().front()->gameObject().children()[0]->GetComponent<tarn::SkeletonGraphic>();
        danced.insert(std::string(skeleton->AnimationState()->GetCurrent(0)->GetAnimation().Name()));
        container->HideLastPopup();
    }
    EXPECT_EQ(danced, (std::set<std::string>{"swing", "nod"}));
}

TEST_F(LevelCompletedPopupTest, NoDancerStillRunsTheLevelsDoneCheck) {
    // The first pass has one dance with an empty name list, the second has a name but no dances.
    // Both leave nothing to dance, and the saved level 30 of 30 must still be noticed.
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, std::vector<std::string>{"swing"}}) {
        SCOPED_TRACE(names.size());
        Build(names.empty() ? std::vector<int>{0} : std::vector<int>{}, 30, 30, names);
        container->Show("level_completed");
        EXPECT_EQ(session.Asset<IntSaveAndLoadSO>("AllDone")->Variable(), 1);
        // Half a second, longer than the wait of about 0.4 s that LevelsDoneTest measures.
        Step(25);
        EXPECT_EQ(Stack(), (std::vector<std::string>{"level_completed", "levels_done"}));
        // Build writes and instantiates the same names again on the next pass, so the session is
        // restarted in between.
        session.Restart();
    }
}

// The saved level the popup reads has already been advanced past the won level.
struct LevelsDoneCase {
    int lastLevel;
    bool opens;
};

class LevelsDoneTest : public LevelCompletedPopupTest, public ::testing::WithParamInterface<LevelsDoneCase> {};

// The flag is read before a single frame has run, so it cannot depend on the delay. The popup is
// absent after 19 frames and present after 21, which pins the delay between 0.38 s and 0.42 s.
TEST_P(LevelsDoneTest, TheLastLevelOpensLevelsDoneAfterTheDelayAndSavesTheFlag) {
    const LevelsDoneCase& c = GetParam();
    Build({0}, 30, c.lastLevel);
    container->Show("level_completed");
    const std::vector<std::string> completedOnly{"level_completed"};
    EXPECT_EQ(session.prefs()->GetInt("all_done", 0), c.opens ? 1 : 0) << "saved at once";
    Step(19);  // 0.38 s
    EXPECT_EQ(Stack(), completedOnly);
    Step(2);  // 0.42 s
    const std::vector<std::string> both{"level_completed", "levels_done"};
    EXPECT_EQ(Stack(), c.opens ? both : completedOnly);
}

// With thirty levels, 29 is still on the way, 30 is the end, and 40 counts as the end too, so the
// check is not an exact match.
INSTANTIATE_TEST_SUITE_P(ThirtyLevels, LevelsDoneTest,
                         ::testing::Values(LevelsDoneCase{29, false}, LevelsDoneCase{30, true}, LevelsDoneCase{40, true},
                                           LevelsDoneCase{0, false}));

// Closes after 0.1 s, well inside the wait, then runs to 0.7 s in total. A delayed opening that
// outlived its popup would leave levels_done on the stack.
TEST_F(LevelCompletedPopupTest, ClosingDuringTheWaitKeepsLevelsDoneShutButTheFlagSaved) {
    Build({0}, 30, 30);
    container->Show("level_completed");
    Step(5);
    container->HideLastPopup();
    Step(30);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(session.prefs()->GetInt("all_done", 0), 1);
}

}  // namespace
