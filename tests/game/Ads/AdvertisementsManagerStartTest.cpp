/*
 * Drives an AdvertisementsManager against a simulated ad network, from its creation at the first
 * scene load to its destruction, and checks the requests, log lines and views that result. The
 * fixture tests call Launch and then step time, because the order matters: the first frame sends
 * the initialise request, and the loads follow once the network answers. The network's request
 * list is the main evidence, so counting an operation shows whether a sequence ran twice. The last
 * two tests use no fixture; one runs a session without the manager's template, the other loads the
 * game's content folder.
 */
#include <filesystem>
#include <set>

#include "Ads/Core/AdvertisementsManager.h"
#include "engine/ads/SimulatedAdNetworkSettings.h"
#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerStartTest : public AdsFixture {};

// Flattens the request log to "operation unit" strings, so one comparison checks content and order
// together. A request without a unit keeps the separating space, hence "Initialise " in the
// expectations.
std::vector<std::string> Operations(const tarn::SimulatedAdNetwork& network) {
    std::vector<std::string> operations;
    for (const auto& request : network.requests()) operations.push_back(request.operation + " " + request.adUnitId);
    return operations;
}

}  // namespace

TEST_F(AdvertisementsManagerStartTest, FirstSceneLoadCreatesTheManagerThatOutlivesSceneChanges) {
    Launch();
    EXPECT_EQ(session.Errors(), "");
    EXPECT_EQ(manager->gameObject().scene(), &runtime().dontDestroyOnLoadScene());
    // A scene change destroys ordinary scene objects. The manager survives because it sits in the
    // don't-destroy-on-load scene, and the return to Home must not create another.
    runtime().LoadScene("Level");
    Steps(1);
    EXPECT_EQ(AdvertisementsManager::Instance(), manager);
    runtime().LoadScene("Home");
    Steps(1);
    EXPECT_EQ(AdvertisementsManager::Instance(), manager) << "the initialiser runs only after the first load";
    EXPECT_EQ(Requests("Initialise").size(), 1u);
}

TEST_F(AdvertisementsManagerStartTest, ASecondManagerIsRemovedWithoutInitialisingTheSdkAgain) {
    Launch();
    Steps(1);
    ASSERT_EQ(Requests("Initialise").size(), 1u);
    tarn::GameObject* second = session.Instantiate("Prefab/AdvertisementsManager");
    ASSERT_NE(second, nullptr) << session.Errors();
    // The Ref turns false when its object is destroyed, whereas the raw pointer would dangle after
    // the steps below.
    tarn::Ref<tarn::GameObject> duplicate(second);
    // Long enough for the first manager to finish its load sequence, so the single CreateBanner
    // below shows that the duplicate added none.
    Seconds(2);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(AdvertisementsManager::Instance(), manager);
    EXPECT_EQ(Requests("Initialise").size(), 1u);
    EXPECT_EQ(Requests("CreateBanner").size(), 1u);
}

TEST_F(AdvertisementsManagerStartTest, InitialisesWhenFirstStartedThenLoadsEveryFormatWithTheAndroidUnits) {
    Launch();
    EXPECT_TRUE(network->requests().empty()) << "nothing before the first Start";
    Steps(1);
    EXPECT_EQ(Operations(*network), (std::vector<std::string>{"Initialise "}));
    // Within this half second the network reports that it is initialised, and the whole batch goes
    // out in a fixed order. The comparison is exact, so an extra, missing or reordered request
    // fails it.
    Seconds(0.5);
    EXPECT_EQ(Operations(*network), (std::vector<std::string>{
                                        "Initialise ",
                                        std::string("LoadInterstitial ") + kAndroid[Interstitial],
                                        std::string("LoadRewardedAd ") + kAndroid[Rewarded],
                                        std::string("LoadAppOpenAd ") + kAndroid[AppOpen],
                                        std::string("CreateBanner ") + kAndroid[Banner],
                                        std::string("SetBannerBackgroundColor ") + kAndroid[Banner],
                                        std::string("CreateMRec ") + kAndroid[MRec],
                                    }));
    // The loads are asynchronous: the requests are already out, and this second lets their loaded
    // hooks arrive and log.
    Seconds(1);
    EXPECT_EQ(LogLines({"Interstitial loaded", "LoadRewardedAd", "Rewarded ad loaded", "Banner ad loaded", "MRec ad loaded"}),
              (std::vector<std::string>{"Interstitial loaded", "LoadRewardedAd", "Interstitial loaded", "Rewarded ad loaded",
                                        "Banner ad loaded", "MRec ad loaded"}))
        << "LoadInterstitial logs the same text as the loaded hook";
    EXPECT_TRUE(network->IsAppOpenAdReady(kAndroid[AppOpen]));

    const tarn::AdView* banner = network->FindAdView(kAndroid[Banner]);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, tarn::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->backgroundColor, tarn::Color(0, 0, 0, 1));
    EXPECT_FALSE(banner->showing);
    const tarn::AdView* mrec = network->FindAdView(kAndroid[MRec]);
    ASSERT_NE(mrec, nullptr);
    EXPECT_FALSE(mrec->showing);
    // Safe area 1080 × 2196 px at 2.75 px per point, banner 50 points high.
    EXPECT_NEAR(mrec->topLeft.x, (1080 / 2.75 - 300) * 0.5, 1e-3);
    // In numbers: 798.545 - 325 = 473.545 points from the top, which leaves the 250-point MREC 25
    // points above the 50-point banner. The x above is (392.727 - 300) / 2 = 46.364, which centres
    // a width of 300.
    EXPECT_NEAR(mrec->topLeft.y, 2196 / 2.75 - (50 + 250 + 25), 1e-3);
}

TEST_F(AdvertisementsManagerStartTest, TheInitialisedSequenceRunsOnceAndShowsBeforeItTakeTheNotReadyPath) {
    Launch();
    Steps(1);
    bool completed = false;
    // Only one frame has run, so no rewarded ad has been requested yet. The call is refused on the
    // spot and not queued: completed is still false at the end, when an ad has had time to load.
    manager->ShowRewardedAd([&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(LogCount("Ad not ready"), 1);
    EXPECT_TRUE(Requests("ShowRewardedAd").empty());
    Seconds(1);
    // Called on the network directly, past the manager, to make the initialised hook fire a second
    // time.
    network->Initialise();
    Seconds(2);
    EXPECT_EQ(Requests("CreateBanner").size(), 1u) << "a second initialised hook starts nothing";
    EXPECT_EQ(Requests("LoadInterstitial").size(), 1u);
    EXPECT_FALSE(completed);
}

TEST_F(AdvertisementsManagerStartTest, WithoutAnSdkServiceTheManagerWarnsOnceAndShowsNothing) {
    Launch(false);
    Steps(2);
    bool interstitialDone = false, rewarded = false;
    // With no ad to show, the two callbacks differ on purpose: an interstitial's callback lets the
    // game continue, so it must still run, while a rewarded ad's callback grants something and
    // must not.
    manager->ShowInterstitial([&] { interstitialDone = true; });
    manager->ShowRewardedAd([&] { rewarded = true; });
    manager->ShowAppOpenAd();
    manager->VisibleBanner(true);
    manager->VisibleMRec(true);
    Steps(2);
    EXPECT_TRUE(interstitialDone) << "the screen that asked for an interstitial goes on";
    EXPECT_FALSE(rewarded) << "no video, no reward";
    EXPECT_EQ(LogCount("AdvertisementsManager: no AdMediationSdk service; no ads are loaded or shown"), 1);
    EXPECT_EQ(LogCount("Ad not ready"), 2);
    EXPECT_EQ(LogCount("Show MREC"), 1);
}

TEST_F(AdvertisementsManagerStartTest, HooksThatArriveAfterTheManagerIsGoneDoNothing) {
    // No interstitial load is ever filled, so the manager is still retrying when it is destroyed
    // below.
    config.interstitial.fillRate = {0};
    Launch();
    // The rewarded ad needs this time to load; without it the show would be refused and no
    // fullscreen ad would be open to close later.
    Seconds(1.6);
    manager->ShowRewardedAd(nullptr);
    ASSERT_NE(network->CurrentFullscreenAd(), nullptr);
    tarn::Ref<tarn::GameObject> object(&manager->gameObject());
    runtime().Destroy(&manager->gameObject());
    Steps(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(AdvertisementsManager::Instance(), nullptr);
    // Counted after the destruction, because failed loads may already have been repeated while the
    // manager lived.
    const std::size_t interstitialLoads = Requests("LoadInterstitial").size();
    // The rewarded ad outlives the manager, so closing it fires its hidden hook with nobody left
    // to request the next ad.
    CloseAd();
    Seconds(130);
    EXPECT_EQ(Requests("LoadInterstitial").size(), interstitialLoads) << "pending retries died with the manager";
    EXPECT_EQ(Requests("LoadRewardedAd").size(), 1u) << "the hidden hook reached no handler";
}

TEST(AdvertisementsManagerInitializerTest, AMissingTemplateIsLoggedAndLeavesTheGameWithoutAds) {
    tarn::Log::ClearEntries();
    tarn::testing::ContentSession session;
    // The scene loads successfully but adds nothing, and no content is written, so the template
    // lookup must fail. The initialiser has to be registered before LoadScene because it acts on
    // the first load.
    session.runtime().RegisterScene("Home", [](tarn::Scene&, std::string&) { return true; });
    RegisterAdvertisementsManagerInitializer(session.runtime());
    session.runtime().LoadScene("Home");
    EXPECT_EQ(AdvertisementsManager::Instance(), nullptr);
    EXPECT_TRUE(tarn::Log::Contains("no template at 'Prefab/AdvertisementsManager'; the game runs without ads"));
}

TEST(AdvertisementsManagerContentTest, TheGameContentDeclaresTheManagerAndTheNetwork) {
    tarn::Runtime runtime;
    tarn::ContentLibrary library(runtime, TARN_SOURCE_DIR "/content");
    tarn::ObjectTemplate* prefab = library.LoadTemplate(AdvertisementsManagerInitializeOnLoad::kResourcePath);
    ASSERT_NE(prefab, nullptr);
    ASSERT_NE(library.LoadAsset(tarn::SimulatedAdNetwork::kSettingsPath), nullptr);
    // Every network a run can pick with --ad-network.
    for (const auto& entry : std::filesystem::directory_iterator(TARN_SOURCE_DIR "/content/ads")) {
        // Asset paths are relative to the content folder and carry no extension, so the stem is
        // used. A new file in the folder is covered without a change here.
        const std::string path = "ads/" + entry.path().stem().string();
        // The cast yields null both for an asset that fails to load and for one of another type,
        // so one check covers both.
        EXPECT_NE(dynamic_cast<tarn::SimulatedAdNetworkSettings*>(library.LoadAsset(path)), nullptr) << path;
    }
    for (const auto& error : library.errors()) ADD_FAILURE() << error.ToString();

    tarn::GameObject* created = runtime.Instantiate(*prefab);
    auto* manager = created->GetComponent<AdvertisementsManager>();
    ASSERT_NE(manager, nullptr);
    nlohmann::json fields = library.EncodeFields(*manager);
    std::set<std::string> ids;
    for (const char* platform : {"IOS", "ANDROID"}) {
        for (const char* format : {"Interstitial", "Rewarded", "AppOpen", "Banner", "MRec"}) {
            // Builds keys such as "InterstitialAdUnitIdIOS"; at() throws on an unknown key, so a
            // renamed field fails the test.
            std::string id = fields.at(std::string(format) + "AdUnitId" + platform).get<std::string>();
            EXPECT_TRUE(tarn::SimulatedAdNetwork::IsValidAdUnitId(id)) << format << platform << ": " << id;
            ids.insert(id);
        }
    }
    // Two platforms times five formats. The set drops duplicates, so an id used twice would leave
    // fewer than 10.
    EXPECT_EQ(ids.size(), 10u) << "one unit per format and platform";
    EXPECT_FALSE(fields.at("_arrCooldownInterstitialDatas").empty());
    EXPECT_EQ(fields.at("_lastLevel"), (nlohmann::json{{"asset", "Saved/LastLevel"}}));
    EXPECT_FALSE(fields.at("_adPlatform").get<std::string>().empty());
}
