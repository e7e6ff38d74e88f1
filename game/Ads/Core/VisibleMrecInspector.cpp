/*
 * Passes an authored show or hide request on to the ad manager, and does nothing when no manager
 * instance exists.
 */
#include "Ads/Core/VisibleMrecInspector.h"

#include "Ads/Core/AdvertisementsManager.h"

void VisibleMrecInspector::_Inspector_VisibleMrec(bool visible) {
    if (AdvertisementsManager* manager = AdvertisementsManager::Instance()) manager->VisibleMRec(visible);
}

TARN_REFLECT(VisibleMrecInspector, "VisibleMrecInspector") {
    type.Operation("_Inspector_VisibleMrec", &VisibleMrecInspector::_Inspector_VisibleMrec);
}
