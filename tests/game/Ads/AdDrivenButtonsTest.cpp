/*
 * Presses a button object in a simulated game and checks what its ad components do. SpawnButton
 * builds the button from a template and keeps its journal, in which the button's events leave
 * short notes. Press enters the watch-video component, which asks the ad manager, which in turn
 * asks the simulated network; Notes shows the result at the button's end and Requests at the
 * network's end. The manager is launched before the button is spawned, except in the test that
 * does without a manager.
 */
#include <functional>

#include "Ads/Core/VisibleMrecInspector.h"
#include "Ads/Util/WatchVideoAdsHierarchy.h"
#include "engine/core/Engine.h"
#include "game/GameContentFixture.h"
#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;
namespace content = tarn::testing::content;

namespace {

// A button object: a journal, the watch-video component noting "finished", and an
// InvokeCallbackList that shows or hides the MREC through VisibleMrecInspector.
class AdDrivenButtonsTest : public AdsFixture {
protected:
    void SpawnButton(bool isRewardVideo) {
        // Builds the listener list of one event: a single call of Note on the journal. The
        // reference goes by node name, so "Root" here must match the node the template is made of
        // below.
        auto note = [](const char* text) { return json::array({content::Call(content::ComponentRef("Root", "TestJournal"), "Note", text)}); };
        json components = json::array(
            {content::Component("TestJournal"),
             content::Component("WatchVideoAdsHierarchy", {{"_isRewardVideo", isRewardVideo},
                                                           {"onFinishWatchVideoEvent", note("finished")},
                                                           {"onFailedWatchVideoEvent", note("unavailable")},
                                                           {"onAdsAvailableEvent", note("available")}}),
             content::Component("VisibleMrecInspector")});
        // The running number gives each spawn its own template path: the first writes and
        // instantiates Prefab/Button0, and only then does the count go up.
        session.Write("Prefab/Button" + std::to_string(spawned), content::Template(content::Node("Root", components)));
        button = session.Instantiate("Prefab/Button" + std::to_string(spawned++));
        // A fatal assertion returns from this helper only, so the test that called it runs on.
        // Here it also keeps GetComponent from being called through a null button.
        ASSERT_NE(button, nullptr) << session.Errors();
        journal = button->GetComponent<game_test::TestJournal>();
    }
    std::size_t Finished() const { return Notes("finished").size(); }
    // The journal's notes, oldest first, of the given texts (all without).
    std::vector<std::string> Notes(const std::string& only = {}) const {
        std::vector<std::string> texts;
        for (const auto& entry : journal->entries) {
            if (only.empty() || entry.text == only) texts.push_back(entry.text);
        }
        return texts;
    }
    void Press() { button->GetComponent<WatchVideoAdsHierarchy>()->OnWatchVideo(); }

    // Both pointers are set anew by each SpawnButton. The table test restarts the session in every
    // case, so it has to spawn again before it presses.
    tarn::GameObject* button = nullptr;
    game_test::TestJournal* journal = nullptr;
    int spawned = 0;
};

}  // namespace

TEST_F(AdDrivenButtonsTest, WatchVideoAsksForTheRightFormatAndRunsFinishWhenTheManagerCompletes) {
    struct Case {
        const char* name;
        bool rewarded;
        // Runs after the launch and before the button is spawned, to put the manager in the state
        // the case needs.
        std::function<void(AdDrivenButtonsTest&)> before;
        // Number of "finished" notes straight after the press, before any further frame: 1 if the
        // manager completes without an ad, 0 if an ad has to be closed first.
        std::size_t atOnce;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"rewarded video, ready", true, [](AdDrivenButtonsTest&) {}, 0, true},
        {"interstitial, ready", false, [](AdDrivenButtonsTest&) {}, 0, true},
        {"ads removed: rewarded completes at once", true, [](AdDrivenButtonsTest& t) { t.session.prefs()->SetInt("remove_ads", 1); }, 1, false},
        {"ads removed: interstitial completes at once", false, [](AdDrivenButtonsTest& t) { t.session.prefs()->SetInt("remove_ads", 1); }, 1, false},
        {"interstitial during the cooldown completes at once", false,
         [](AdDrivenButtonsTest& t) {
             // A shown and closed interstitial starts the cooldown, and the press follows before
             // it has run out. This also leaves one ShowInterstitial request behind, which the
             // count taken before the press allows for.
             t.manager->ShowInterstitial(nullptr);
             t.CloseAd();
         },
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::Log::ClearEntries();
        session.Restart();
        // A restart keeps the stored files, so the value set by an "ads removed" case has to be
        // deleted before the next launch.
        session.prefs()->DeleteKey("remove_ads");
        LaunchReady();
        c.before(*this);
        SpawnButton(c.rewarded);
        // In the cooldown case this is 1 already, and the difference after the press is 1 - 1 = 0.
        // In the other cases it starts from 0.
        const std::size_t shownBefore = Requests(c.rewarded ? "ShowRewardedAd" : "ShowInterstitial").size();
        Press();
        EXPECT_EQ(Finished(), c.atOnce);
        EXPECT_EQ(Requests(c.rewarded ? "ShowRewardedAd" : "ShowInterstitial").size() - shownBefore, c.shown ? 1u : 0u);
        EXPECT_EQ(Requests(c.rewarded ? "ShowInterstitial" : "ShowRewardedAd").size(), 0u) << "never the other format";
        if (c.shown) {
            CloseAd();
            EXPECT_EQ(Finished(), 1u) << "after the ad closed";
        }
        // Leaves time for a second, late completion to show up.
        Seconds(2);
        EXPECT_EQ(Finished(), 1u) << "exactly once";
    }
}

TEST_F(AdDrivenButtonsTest, ARewardedButtonSaysWhenAVideoCanBeWatchedAndWhenOneFailed) {
    using Texts = std::vector<std::string>;
    // Has to be set before Launch, which installs the network with this config. Loads still
    // succeed; only the display fails.
    config.rewarded.displayFailureRate = {1};
    Launch();
    SpawnButton(true);
    Steps(1);
    EXPECT_EQ(Notes(), (Texts{"unavailable"})) << "nothing is loaded yet";
    Press();
    EXPECT_EQ(Notes(), (Texts{"unavailable", "unavailable"})) << "pressed with no video ready";
    // The SDK takes 0.5 s to initialise and the load 1 s, so the video is there after about 1.5 s.
    Seconds(1.6);
    EXPECT_EQ(Notes(), (Texts{"unavailable", "unavailable", "available"}));
    Press();
    Steps(2);
    EXPECT_EQ(Notes(), (Texts{"unavailable", "unavailable", "available", "unavailable"})) << "the video failed to display";
    // The network is already running, so the change goes to its own settings and not to the
    // fixture's config.
    network->config().rewarded.displayFailureRate = {0};
    Seconds(1.1);
    EXPECT_EQ(Notes().back(), "available") << "the reload after the failure";
    Press();
    Seconds(2);
    // Used as an index after the close: the first note added from here on must be "finished",
    // ahead of what the button says about the next video.
    const std::size_t whileShown = Notes().size();
    EXPECT_EQ(Notes().back(), "available") << "nothing while the video is on screen";
    CloseAd();
    ASSERT_GT(Notes().size(), whileShown);
    EXPECT_EQ(Notes()[whileShown], "finished");
    EXPECT_EQ(Finished(), 1u);

    const std::size_t beforeEnable = Notes().size();
    // Nothing about the video changes here, so the one extra note can only come from the enable.
    button->SetActive(false);
    button->SetActive(true);
    Steps(1);
    EXPECT_EQ(Notes().size(), beforeEnable + 1);
    EXPECT_EQ(Notes().back(), "unavailable") << "told again after an enable: the next video is still loading";
}

TEST_F(AdDrivenButtonsTest, WithAdsRemovedARewardedButtonIsAlwaysWatchable) {
    session.prefs()->SetInt("remove_ads", 1);
    // No network is installed, so neither "available" nor the completion below can depend on a
    // loaded video.
    Launch(false);
    SpawnButton(true);
    Steps(2);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"available"}));
    Press();
    EXPECT_EQ(Finished(), 1u);
    session.prefs()->DeleteKey("remove_ads");
}

TEST_F(AdDrivenButtonsTest, WatchVideoWithoutAdManagerDoesNothing) {
    // Without Launch no manager is created. The fixture's network pointer is null too, so this
    // test can look only at the journal and must not call Requests.
    SpawnButton(false);
    Press();
    EXPECT_EQ(Finished(), 0u);
}

TEST_F(AdDrivenButtonsTest, MrecInspectorShowsAndHidesTheMrec) {
    LaunchReady();
    SpawnButton(false);
    auto* inspector = button->GetComponent<VisibleMrecInspector>();
    // Covers both directions and a repeated true, which must leave the view showing.
    for (const bool visible : {true, false, true, true, false}) {
        SCOPED_TRACE(visible);
        inspector->_Inspector_VisibleMrec(visible);
        // Read straight after the call, with no frame in between, so the last request is the one
        // this call made.
        EXPECT_EQ(network->requests().back().operation, visible ? "ShowMRec" : "HideMRec");
        EXPECT_EQ(network->FindAdView(kAndroid[MRec])->showing, visible);
    }
}
