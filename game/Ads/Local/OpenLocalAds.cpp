/*
 * Clones the ad template under this object and hands the clone a position to open at. Enabling
 * clears away any earlier clone, Start can open an ad by itself after a short wait, and authored
 * content can call OnOpen directly. Both routes end in OnOpen, which destroys the old clone before
 * making a new one.
 */
#include "Ads/Local/OpenLocalAds.h"

#include "Ads/Local/LocalAdsObj.h"
#include "engine/core/Runtime.h"

void OpenLocalAds::OnEnable() {
    if (_target) _target->SetEnabled(false);
    DestroyClone();
}

void OpenLocalAds::Start() { StartRoutine(WaitingRoutine()); }

tarn::Routine OpenLocalAds::WaitingRoutine() {
    if (!_isOpenStartMethod) co_return;
    co_await tarn::WaitForSeconds{0.2f};
    OnOpen();
}

void OpenLocalAds::DestroyClone() {
    if (tarn::GameObject* clone = _localAdsClone.get()) runtime().Destroy(clone);
}

void OpenLocalAds::OnOpen() {
    DestroyClone();
    if (!_localAdsPrefab) return;
    tarn::GameObject* clone = runtime().Instantiate(*_localAdsPrefab, &transform(), true);
    _localAdsClone = clone;
    if (!clone) return;
    if (LocalAdsObj* ad = clone->GetComponent<LocalAdsObj>()) {
        // Only the placeholder's renderer was disabled, so its transform still marks the spot;
        // without a placeholder this object's own position serves.
        const tarn::Vector3 position = _target ? _target->transform().position() : transform().position();
        ad->OpenLocalAds({position.x, position.y});
    }
}

TARN_REFLECT(OpenLocalAds, "OpenLocalAds") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_isOpenStartMethod", &OpenLocalAds::_isOpenStartMethod)
        .Field("_target", &OpenLocalAds::_target)
        .Field("_localAdsPrefab", &OpenLocalAds::_localAdsPrefab)
        .Field("_localAdsClone", &OpenLocalAds::_localAdsClone)
        .Operation("OnOpen", &OpenLocalAds::OnOpen);
}
