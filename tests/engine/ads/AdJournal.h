/*
 * Listens to the hooks of an ad SDK and turns their calls into one ordered list of short texts
 * that a test can compare. The constructor subscribes format by format; the listeners then funnel
 * into one private method, which appends an entry. Tests step the runtime, then read the list,
 * search it, or take it and start afresh.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdMediationSdk.h"
#include "engine/core/Runtime.h"

namespace tarn::testing {

// Writes down every hook an SDK delivers ("interstitial.loaded", "rewarded.displayFailed
// FullscreenAdNotReady", ...) with the frame and whether the runtime was inside a frame step.
class AdJournal {
public:
    struct Entry {
        std::string text;
        std::string adUnitId;
        AdInfo info;
        long frame = 0;
        bool inFrame = false;
    };

    // The listeners capture this journal and are not removed here, so it must stay alive and in
    // place while the SDK can still fire.
    AdJournal(AdMediationSdk& sdk, const Runtime* runtime = nullptr) : _runtime(runtime) {
        sdk.initialised().AddListener([this](const AdSdkConfiguration&) { Note("initialised", {}, {}); });
        ListenFullscreen(sdk.interstitialHooks(), "interstitial");
        ListenFullscreen(sdk.rewardedHooks(), "rewarded");
        ListenFullscreen(sdk.appOpenHooks(), "appOpen");
        sdk.rewardedHooks().receivedReward.AddListener([this](const std::string& id, const AdReward& reward, const AdInfo& info) {
            Note("rewarded.receivedReward " + reward.label + " " + std::to_string(reward.amount), id, info);
        });
        ListenView(sdk.bannerHooks(), "banner");
        ListenView(sdk.mrecHooks(), "mrec");
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& entry : entries) texts.push_back(entry.text);
        return texts;
    }
    // Texts since the last call, then forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> texts = Texts();
        entries.clear();
        return texts;
    }
    // Gives the first entry with exactly this text, or null. The pointer goes stale once another
    // hook is noted or the entries are cleared.
    const Entry* Find(const std::string& text) const {
        for (const auto& entry : entries) {
            if (entry.text == text) return &entry;
        }
        return nullptr;
    }

    std::vector<Entry> entries;

private:
    void Note(std::string text, const std::string& id, const AdInfo& info) {
        // Without a runtime the frame stays 0 and inFrame false, so those two fields mean nothing
        // then.
        entries.push_back({std::move(text), id, info, _runtime ? _runtime->time().frameCount : 0,
                           _runtime ? _runtime->stepping() : false});
    }
    void ListenFullscreen(FullscreenAdHooks& hooks, const std::string& name) {
        ListenInfo(hooks.loaded, name + ".loaded");
        ListenError(hooks.loadFailed, name + ".loadFailed");
        ListenInfo(hooks.displayed, name + ".displayed");
        // This hook brings both an error and an ad info, so neither shared helper fits it. The
        // name is captured by copy because the parameter refers to a temporary of the caller.
        hooks.displayFailed.AddListener([this, name](const std::string& id, const AdErrorInfo& error, const AdInfo& info) {
            Note(name + ".displayFailed " + std::string(AdErrorCodeName(error.code)), id, info);
        });
        ListenInfo(hooks.clicked, name + ".clicked");
        ListenInfo(hooks.hidden, name + ".hidden");
        ListenInfo(hooks.revenuePaid, name + ".revenuePaid");
    }
    void ListenView(AdViewHooks& hooks, const std::string& name) {
        ListenInfo(hooks.loaded, name + ".loaded");
        ListenError(hooks.loadFailed, name + ".loadFailed");
        ListenInfo(hooks.clicked, name + ".clicked");
        ListenInfo(hooks.revenuePaid, name + ".revenuePaid");
    }
    void ListenInfo(AdInfoHook& hook, const std::string& text) {
        hook.AddListener([this, text](const std::string& id, const AdInfo& info) { Note(text, id, info); });
    }
    void ListenError(AdErrorHook& hook, const std::string& text) {
        hook.AddListener([this, text](const std::string& id, const AdErrorInfo& error) {
            // The error code's name follows the text after a space, and the info stays empty
            // because this hook has none.
            Note(text + " " + std::string(AdErrorCodeName(error.code)), id, {});
        });
    }

    const Runtime* _runtime;
};

}  // namespace tarn::testing
