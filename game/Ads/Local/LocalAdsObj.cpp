/*
 * Hides every ad variant on enable, then moves the holder and shows one random variant when
 * OpenLocalAds is called. The enable has to come first, since it would hide a variant that is
 * already showing.
 */
#include "Ads/Local/LocalAdsObj.h"

#include "engine/core/Runtime.h"
#include "engine/device/Application.h"

void LocalAdsObj::OnEnable() {
    for (const auto& clip : _arrClip) {
        if (clip) clip->SetActive(false);
    }
}

void LocalAdsObj::OpenLocalAds(tarn::Vector2 position) {
    if (_localAdsHolder) _localAdsHolder->SetPosition({position.x, position.y, 0});
    if (_arrClip.empty()) return;
    // The empty check above matters here: a range of 0 to 0 holds no index to pick.
    const int index = runtime().random().Range(0, static_cast<int>(_arrClip.size()));
    if (tarn::GameObject* clip = _arrClip[static_cast<std::size_t>(index)].get()) clip->SetActive(true);
}

void LocalAdsObj::OpenLink() { tarn::Application::Of(runtime()).OpenURL(_adsLink); }

TARN_REFLECT(LocalAdsObj, "LocalAdsObj") {
    type.Field("_adsLink", &LocalAdsObj::_adsLink)
        .Field("_localAdsHolder", &LocalAdsObj::_localAdsHolder)
        .Field("_arrClip", &LocalAdsObj::_arrClip)
        .Operation("OpenLocalAds", &LocalAdsObj::OpenLocalAds)
        .Operation("OpenLink", &LocalAdsObj::OpenLink);
}
