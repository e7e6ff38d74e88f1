#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Ads/Core/AdvertisementsManager.h"
#include "Ads/Core/AdvertisementsManagerInitializeOnLoad.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Engine.h"
#include "support/ContentSession.h"

namespace ads_test {

using json = nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

inline const char* const kAndroid[] = {"a000000000000001", "a000000000000002", "a000000000000003", "a000000000000004",
                                       "a000000000000005"};
inline const char* const kIos[] = {"b000000000000001", "b000000000000002", "b000000000000003", "b000000000000004",
                                   "b000000000000005"};
enum Unit { Interstitial, Rewarded, AppOpen, Banner, MRec };

// Everything fills one second after it is asked for, nothing fails to display, full-screen ads
// can be closed after 5 s, and there is one demand network, "Alpha".
inline tarn::SimulatedAdNetworkConfig QuickNetwork() {
    tarn::SimulatedAdNetworkConfig config;
    config.seed = 3;
    config.initialisationDelay = {0.5f};
    config.networks = {"Alpha"};
    config.screen = {{1080}, {2340}, {2.75f}, {96}, {48}};
    for (tarn::AdFormat format : {tarn::AdFormat::Interstitial, tarn::AdFormat::Rewarded, tarn::AdFormat::AppOpen,
                                  tarn::AdFormat::Banner, tarn::AdFormat::MRec}) {
        tarn::SimulatedAdFormatSettings& settings = config.Format(format);
        settings.fillRate = {1};
        settings.loadLatency = {1};
        settings.displayFailureRate = {0};
        settings.duration = {5};
        settings.closeCountdown = {5};
        settings.refreshInterval = {0};
    }
    config.interstitial.revenuePerImpression = {0.012f};
    config.rewarded.revenuePerImpression = {0.025f};
    config.appOpen.revenuePerImpression = {0.008f};
    config.banner.revenuePerImpression = {0.0008f};
    config.mrec.revenuePerImpression = {0.0015f};
    return config;
}

// The ad manager as the game creates it: its template in a content folder, the simulated network
// as the SDK, a preference store and an analytics store, and the initialiser run by the first
// scene load. Members are public: case tables reach them from plain lambdas.
class AdsFixture : public ::testing::Test {
public:
    explicit AdsFixture(tarn::testing::ContentServices services = {}) : session(services) {}

    void SetUp() override { tarn::Log::ClearEntries(); }

    // The manager's template with the given cooldown rows.
    void WriteManager(json cooldownRows = json::array()) {
        written = true;
        session.Write("Saved/LastLevel", tarn::testing::content::Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}}));
        json fields = {{"_arrCooldownInterstitialDatas", std::move(cooldownRows)},
                       {"_lastLevel", tarn::testing::content::AssetRef("Saved/LastLevel")},
                       {"_adPlatform", "Test Mediation"}};
        const char* const names[] = {"Interstitial", "Rewarded", "AppOpen", "Banner", "MRec"};
        for (int i = 0; i < 5; ++i) {
            fields[std::string(names[i]) + "AdUnitIdANDROID"] = kAndroid[i];
            fields[std::string(names[i]) + "AdUnitIdIOS"] = kIos[i];
        }
        session.Write("Prefab/AdvertisementsManager",
                      tarn::testing::content::Template(tarn::testing::content::Node(
                          "AdvertisementsManager", json::array({tarn::testing::content::Component("AdvertisementsManager", fields)}))));
    }

    // Installs the network (unless told not to), loads the first scene and so creates the manager.
    void Launch(bool withNetwork = true) {
        if (!written) WriteManager();
        if (withNetwork) network = &tarn::SimulatedAdNetwork::Install(runtime(), config);
        runtime().RegisterScene("Home", [](tarn::Scene&, std::string&) { return true; });
        runtime().RegisterScene("Level", [](tarn::Scene&, std::string&) { return true; });
        RegisterAdvertisementsManagerInitializer(runtime());
        runtime().LoadScene("Home");
        manager = AdvertisementsManager::Instance();
        ASSERT_NE(manager, nullptr) << session.Errors();
    }
    // Launched, the SDK initialised and every format loaded once.
    void LaunchReady() {
        Launch();
        Seconds(1.6);
        ASSERT_TRUE(network->IsInitialised());
        ASSERT_TRUE(network->IsInterstitialReady(kAndroid[Interstitial]));
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) runtime().Step(kFrame);
    }
    void Seconds(double seconds) { Steps(static_cast<int>(std::lround(seconds * 60))); }
    // Presses the close button of the ad on screen once it works, then lets `hidden` arrive.
    void CloseAd() {
        tarn::FullscreenAd* ad = network->CurrentFullscreenAd();
        ASSERT_NE(ad, nullptr);
        Seconds(ad->RemainingCountdown());
        while (!network->CurrentFullscreenAd()->CanClose()) Steps(1);
        ASSERT_TRUE(network->CurrentFullscreenAd()->Close());
        Steps(1);
    }

    tarn::Runtime& runtime() { return session.runtime(); }
    // The SDK calls named `operation`, in order.
    std::vector<tarn::AdRequest> Requests(const std::string& operation) const {
        std::vector<tarn::AdRequest> found;
        for (const auto& request : network->requests()) {
            if (request.operation == operation) found.push_back(request);
        }
        return found;
    }
    // Engine log lines, in order, that are one of `texts`.
    static std::vector<std::string> LogLines(const std::vector<std::string>& texts) {
        std::vector<std::string> lines;
        for (const auto& entry : tarn::Log::Entries()) {
            for (const auto& text : texts) {
                if (entry.text == text) lines.push_back(entry.text);
            }
        }
        return lines;
    }
    static int LogCount(const std::string& text) {
        int count = 0;
        for (const auto& entry : tarn::Log::Entries()) count += entry.text == text;
        return count;
    }

    tarn::testing::ContentSession session;
    tarn::SimulatedAdNetworkConfig config = QuickNetwork();
    tarn::SimulatedAdNetwork* network = nullptr;
    AdvertisementsManager* manager = nullptr;
    bool written = false;
};

}  // namespace ads_test
