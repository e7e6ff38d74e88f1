/*
 * Checks which of three ways a popup's OnShowSecondChance call goes, given a stage index and a
 * boolean filter: a raise on the SecondChance channel, the second_chance popup in its place, or a
 * raise on the Replay channel. SetUp writes assets and templates into a content session,
 * instantiates the container and hooks listeners onto both channels. Popup events and listeners
 * write to one Trail asset, so a single list gives the order across them. The parameterised test
 * sets both inputs, shows the popup, makes the call, then compares that list and the active stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/StageChoiceDataSO.h"
#include "Game/Popup/Extend/WrongPopup.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "GamePopupTrail.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;
using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;
using Tarn_Popup::TarnPopupContainer;

namespace {

json Note(const std::string& text) { return Call(AssetRef("Trail"), "Note", text); }

// The root is saved inactive. Its hide event notes itself before it switches the object off by
// name, so a hide appears in the trail as well as in the scene.
json PopupRoot(const std::string& name, const std::string& type, const std::string& id, json fields = json::object()) {
    fields["popupId"] = id;
    fields["onShowEvent"] = {Note("show " + id)};
    fields["onHideEvent"] = {Note("hide " + id), Call({{"object", name}}, "SetActive", false)};
    json root = Node(name, {Component(type, fields)});
    root["active"] = false;
    return root;
}

// The two inputs, then the exact texts expected in order and the ids of the popups still active
// afterwards. No case leaves more than one popup active.
struct WrongCase {
    const char* name;
    int stageIndex;
    bool filter;
    std::vector<std::string> trail;
    std::vector<std::string> stack;
};

class WrongPopupTest : public ::testing::TestWithParam<WrongCase> {
protected:
    void SetUp() override {
        session.Write("Trail", Asset("GamePopupTrail"));
        session.Write("Filter", Asset("BoolVariableSO"));
        session.Write("StageChoice", Asset("StageChoiceDataSO"));
        session.Write("SecondChance", Asset("GameEventSO"));
        session.Write("Replay", Asset("GameEventSO"));
        // The four references tie the popup to the very assets the test writes to or listens on:
        // the filter, the two channels and the stage choice.
        session.Write("Popup/Wrong", Template(PopupRoot("Wrong", "WrongPopup", "wrong",
                                                        {{"_isRewardAdsAvailableFilter", AssetRef("Filter")},
                                                         {"_onSecondChanceClickedEvent", AssetRef("SecondChance")},
                                                         {"_onReplayLevelEvent", AssetRef("Replay")},
                                                         {"_stageChoiceData", AssetRef("StageChoice")}})));
        session.Write("Popup/SecondChance", Template(PopupRoot("SecondChance", "TarnPopup", "second_chance")));
        session.Write("Popups", Template(Node("Popups", {Component("TarnPopupContainer",
                                                                   {{"popupsPrefab", {{{"template", "Popup/Wrong"}},
                                                                                      {{"template", "Popup/SecondChance"}}}}})})));
        // A fatal failure in SetUp keeps the test body from running, so a content error is
        // reported here and not as a null container or trail further on.
        ASSERT_NE(session.Instantiate("Popups"), nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        container = TarnPopupContainer::Instance();
        trail = session.Asset<game_popup_test::GamePopupTrail>("Trail");
        // Each hearer notes what the stack held while it ran, which shows the raise came first.
        Hear("SecondChance", "second chance");
        Hear("Replay", "replay");
        session.runtime().Step(1 / 60.0);
    }

    void Hear(const std::string& channel, const std::string& text) {
        // A raise that carries data would add " with payload" to the text. The expected trails
        // lack those words, so they also check that both channels are raised without a payload.
        auto record = std::make_shared<GameEventData>("test", [this, text](const GameEventPayload& data) {
            trail->Note(text + (data.IsNone() ? "" : " with payload") + " over " + Top());
        });
        session.Asset<GameEventSO>(channel)->Subscribe(record);
        // The fixture holds its own reference to the record, so it lasts as long as the test.
        records.push_back(record);
    }

    // Read inside the listeners at the moment of the raise: "replay over wrong" means the popup
    // was still on the stack then.
    std::string Top() const {
        auto* top = container->LastPopup();
        return top ? top->PopupId() : "nothing";
    }

    std::vector<std::string> Stack() const {
        std::vector<std::string> ids;
        // A null entry becomes "gone", so it shows up as a mismatch in the comparison and is not
        // dereferenced.
        for (const auto& popup : container->PopupsActive()) ids.push_back(popup ? popup->PopupId() : "gone");
        return ids;
    }

    ContentSession session;
    TarnPopupContainer* container = nullptr;
    game_popup_test::GamePopupTrail* trail = nullptr;
    std::vector<std::shared_ptr<GameEventData>> records;
};

TEST_P(WrongPopupTest, ContinueChoosesFreeRetrySecondChanceOrReplay) {
    const WrongCase& c = GetParam();
    session.Asset<StageChoiceDataSO>("StageChoice")->StageIndex = c.stageIndex;
    session.Asset<BoolVariableSO>("Filter")->In_SetValue(c.filter);
    container->Show("wrong");
    // The cast gives null if nothing is on top or the top popup has another type, and the
    // assertion then stops before the call.
    auto* wrong = dynamic_cast<WrongPopup*>(container->LastPopup());
    ASSERT_NE(wrong, nullptr);
    // No ad manager in this scene: only the filter can offer the paid retry.
    wrong->OnShowSecondChance();
    // With stage index 2 and the filter on, the trail is "show wrong", "hide wrong", "show
    // second_chance": the old popup hides before the new one shows, and neither channel is raised.
    EXPECT_EQ(trail->texts, c.trail);
    EXPECT_EQ(Stack(), c.stack);
}

// Index 0 takes the free way whatever the filter says. Index 1 with the filter off replays, which
// pins the border between 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Branches, WrongPopupTest,
    ::testing::Values(
        WrongCase{"FirstStageRetriesForFreeWithTheFilterOff", 0, false,
                  {"show wrong", "second chance over wrong", "hide wrong"}, {}},
        WrongCase{"FirstStageRetriesForFreeWithTheFilterOn", 0, true,
                  {"show wrong", "second chance over wrong", "hide wrong"}, {}},
        WrongCase{"LaterStageWithTheFilterOnOffersTheSecondChance", 2, true,
                  {"show wrong", "hide wrong", "show second_chance"}, {"second_chance"}},
        WrongCase{"LaterStageWithoutARewardReplaysTheLevel", 2, false,
                  {"show wrong", "replay over wrong", "hide wrong"}, {}},
        WrongCase{"SecondStageIsNotFree", 1, false, {"show wrong", "replay over wrong", "hide wrong"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
