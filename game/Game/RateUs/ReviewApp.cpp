/*
 * Hands the authored linkRateUsAndroid to LinkOpener when the reflected click operation runs; the
 * code sets no default link.
 */
#include "Game/RateUs/ReviewApp.h"

#include "Game/LinkOpener.h"

void ReviewApp::OnRateUsClicked() { LinkOpener::Open(runtime(), linkRateUsAndroid); }

TARN_REFLECT(ReviewApp, "ReviewApp") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("linkRateUsAndroid", &ReviewApp::linkRateUsAndroid)
        .Operation("OnRateUsClicked", &ReviewApp::OnRateUsClicked);
}
