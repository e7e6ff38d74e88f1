/*
 * Checks where popups meet ads and outside links. PopupAdsTest puts the wrong and level-completed
 * popups beside an ad manager on the simulated network, then reads the network's own state to see
 * whether the MRec is up and whether a rewarded video is ready. LinksTest uses a plain session
 * without ads and follows a link from the component to the LinkOpener service, or to the
 * application when no such service is set. It also checks the terms panel's authored open and
 * close calls through the trail asset.
 */
#include <gtest/gtest.h>

#include "engine/device/Application.h"

#include <memory>
#include <string>
#include <vector>

#include "Game/LinkOpener.h"
#include "Game/Popup/Extend/TermAndPolicyPopup.h"
#include "Game/Popup/Extend/WrongPopup.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Game/RateUs/ReviewApp.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "tests/game/Popup/GamePopupTrail.h"
#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;
using namespace tarn::testing::content;
using Tarn_Popup::TarnPopupContainer;

namespace {

// The popups next to a running ad manager over the simulated network.
class PopupAdsTest : public AdsFixture {
protected:
    // The base fixture comes first, then the content, then LaunchReady, and the popups last, so
    // they are created with the ads already running. StageIndex 2 stands for a later stage, where
    // the second chance depends on having a video or the filter.
    void SetUp() override {
        AdsFixture::SetUp();
        session.Write("StageChoice", Asset("StageChoiceDataSO", {{"StageIndex", 2}}));
        session.Write("Filter", Asset("BoolVariableSO"));
        session.Write("Replay", Asset("GameEventSO"));
        session.Write("Levels", Asset("LevelsContainerSO"));
        session.Write("AllDone", Asset("IntSaveAndLoadSO", {{"keyPrefab", "all_done"}}));
        session.Write("Popup/Wrong", Template(Popup("Wrong", "WrongPopup", "wrong",
                                                    {{"_isRewardAdsAvailableFilter", AssetRef("Filter")},
                                                     {"_onReplayLevelEvent", AssetRef("Replay")},
                                                     {"_stageChoiceData", AssetRef("StageChoice")}})));
        session.Write("Popup/Completed", Template(Popup("Completed", "LevelCompletedPopup", "level_completed",
                                                        {{"_lastLevel", AssetRef("Saved/LastLevel")},
                                                         {"_isCompletedAllLevel", AssetRef("AllDone")},
                                                         {"_levelsContainerSO", AssetRef("Levels")}})));
        session.Write("Popups", Template(Node("Popups", {Component("TarnPopupContainer",
                                                                   {{"popupsPrefab", {{{"template", "Popup/Wrong"}},
                                                                                      {{"template", "Popup/Completed"}}}}})})));
        LaunchReady();
        ASSERT_NE(session.Instantiate("Popups"), nullptr) << session.Errors();
        container = TarnPopupContainer::Instance();
        ASSERT_NE(container, nullptr);
    }

    // The root starts inactive, and hiding it switches it off again through the authored call on
    // its own name.
    static json Popup(const std::string& name, const std::string& type, const std::string& id, json fields) {
        fields["popupId"] = id;
        fields["onHideEvent"] = {Call({{"object", name}}, "SetActive", false)};
        json root = Node(name, {Component(type, fields)});
        root["active"] = false;
        return root;
    }

    // Asks the simulated network rather than the popup or the ad manager. The view is dereferenced
    // directly, so it must exist by the time this is called.
    bool MRecShowing() const { return network->FindAdView(kAndroid[MRec])->showing; }

    TarnPopupContainer* container = nullptr;
};

TEST_F(PopupAdsTest, TheWrongPopupShowsTheMRecAndLeavesItForTheLevelToHide) {
    container->Show("wrong");
    EXPECT_TRUE(MRecShowing());
    container->HideLastPopup();
    // Still showing after the hide, unlike the level-completed popup in the next test, which takes
    // the MRec down with it.
    EXPECT_TRUE(MRecShowing());
}

TEST_F(PopupAdsTest, TheLevelCompletedPopupShowsTheMRecWhileOpen) {
    container->Show("level_completed");
    EXPECT_TRUE(MRecShowing());
    container->HideLastPopup();
    EXPECT_FALSE(MRecShowing());
}

// The same with no rewarded video to offer: none ever fills.
class PopupAdsWithoutRewardedTest : public PopupAdsTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, because that is where the ads launch and the first
        // videos would be loaded.
        config.rewarded.fillRate = {0};
        PopupAdsTest::SetUp();
    }
};

TEST_F(PopupAdsTest, ALoadedRewardedVideoOffersTheSecondChanceInsteadOfAReplay) {
    int replays = 0;
    // The record counts raises of the replay channel. It captures `replays` by reference, so it is
    // only good while this test body runs.
    auto record = std::make_shared<Tarn_GameEvent::GameEventData>(
        "test", [&](const Tarn_GameEvent::GameEventPayload&) { ++replays; });
    session.Asset<Tarn_GameEvent::GameEventSO>("Replay")->Subscribe(record);
    // Without a loaded video the popup would take the replay branch instead, so the test stops
    // here if the setup did not provide one.
    ASSERT_TRUE(network->IsRewardedAdReady(kAndroid[Rewarded]));
    container->Show("wrong");
    dynamic_cast<WrongPopup*>(container->LastPopup())->OnShowSecondChance();
    EXPECT_EQ(replays, 0);
    // The cast gives null for an empty stack as well as for another popup on top, so this checks
    // just that the wrong popup is no longer last.
    EXPECT_EQ(dynamic_cast<WrongPopup*>(container->LastPopup()), nullptr) << "the wrong popup made way";
}

// The filter asset is written without a value, the video cannot fill and the stage is not the
// first, which leaves replay as the way out. The channel is raised once and the popup closes.
TEST_F(PopupAdsWithoutRewardedTest, WithoutARewardedVideoOrFilterALaterStageReplays) {
    int replays = 0;
    auto record = std::make_shared<Tarn_GameEvent::GameEventData>(
        "test", [&](const Tarn_GameEvent::GameEventPayload&) { ++replays; });
    session.Asset<Tarn_GameEvent::GameEventSO>("Replay")->Subscribe(record);
    container->Show("wrong");
    dynamic_cast<WrongPopup*>(container->LastPopup())->OnShowSecondChance();
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(container->LastPopup(), nullptr);
}

// Stores the links in a list owned by the test. The opener itself is handed over to the runtime,
// so the test keeps hold of the list instead, which must outlive the calls.
class RecordingLinkOpener : public LinkOpener {
public:
    explicit RecordingLinkOpener(std::vector<std::string>& opened) : _opened(opened) {}
    void OpenURL(const std::string& url) override { _opened.push_back(url); }

private:
    std::vector<std::string>& _opened;
};

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarn::Log::SetStderrEnabled(false);
        // The log is shared by the whole process, so entries left by earlier tests are dropped
        // first.
        tarn::Log::ClearEntries();
        session.Write("Trail", Asset("GamePopupTrail"));
        session.Write("Links", Template(Node("Links", {Component("ReviewApp", {{"linkRateUsAndroid", "market://details?id=games.tarn"}}),
                                                       Component("TermAndPolicyPopup",
                                                                 {{"url", "https://example.org/terms"},
                                                                  {"_onOpenEvent", {Call(AssetRef("Trail"), "Note", "open")}},
                                                                  {"_onCloseEvent", {Call(AssetRef("Trail"), "Note", "close")}}})})));
        links = session.Instantiate("Links");
        ASSERT_NE(links, nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    tarn::testing::ContentSession session;
    tarn::GameObject* links = nullptr;
};

TEST_F(LinksTest, TheReviewAndTermsLinksGoToTheLinkOpener) {
    std::vector<std::string> opened;
    // Set before the clicks, so both components find the service when they look for it.
    session.runtime().SetService<LinkOpener>(std::make_unique<RecordingLinkOpener>(opened));
    links->GetComponent<ReviewApp>()->OnRateUsClicked();
    links->GetComponent<TermAndPolicyPopup>()->OnOpenLink();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=games.tarn", "https://example.org/terms"}));
}

// No LinkOpener is registered, so the click ends up as one accepted request in the application's
// list.
TEST_F(LinksTest, WithoutALinkOpenerTheApplicationTakesTheLink) {
    links->GetComponent<ReviewApp>()->OnRateUsClicked();
    const auto& requests = tarn::Application::Of(session.runtime()).urlRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "market://details?id=games.tarn");
    EXPECT_TRUE(requests[0].accepted);
}

// Opening a second time shows that the list runs again and not just once. The loaded trail has to
// be the same object the authored calls wrote to, or its texts would be empty.
TEST_F(LinksTest, TheTermsPanelRunsItsOpenAndCloseLists) {
    auto* terms = links->GetComponent<TermAndPolicyPopup>();
    terms->Open();
    terms->Close();
    terms->Open();
    auto* trail = dynamic_cast<game_popup_test::GamePopupTrail*>(session.library().LoadAsset("Trail"));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->texts, (std::vector<std::string>{"open", "close", "open"}));
}

}  // namespace
