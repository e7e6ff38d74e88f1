#include "UI/Display_Resolution/MRecClearanceRectTransform.h"

#include "engine/ads/AdMediationSdk.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"

namespace Tarn_UI_Display {

namespace {
// Where the ad manager puts the MREC: its bottom edge 25 points above a banner-high strip.
constexpr float kMRecGap = 25;
constexpr float kFallbackBannerHeight = 50;
}  // namespace

void MRecClearanceRectTransform::Start() {
    ApplyMRecClearance();
}

void MRecClearanceRectTransform::ApplyMRecClearance() {
    if (!canvasScaler || !targetTransform)
        return;
    const tarn::Screen& screen = tarn::Screen::Of(runtime());
    const float scale = canvasScaler->ScaleFactorFor(screen.size());
    if (scale <= 0)
        return;
    const tarn::AdMediationSdk* sdk = runtime().GetService<tarn::AdMediationSdk>();
    float density = sdk ? sdk->ScreenDensity() : screen.dpi() / 160.0f;
    if (density <= 0)
        density = 1;
    const float banner = sdk ? sdk->AdaptiveBannerHeight(-1) : kFallbackBannerHeight;
    // The ad is placed from the top of the screen by the safe area's height, so its top edge sits
    // this many pixels above the bottom of the screen.
    const float safeHeight = screen.safeArea().height;
    const float mrecTopPixels = static_cast<float>(screen.height()) - safeHeight +
                                (banner + tarn::AdMediationSdk::kMRecHeight + kMRecGap) * density;
    const tarn::Vector2 offsetMin = targetTransform->offsetMin();
    targetTransform->SetOffsetMin({offsetMin.x, mrecTopPixels / scale + margin});
}

}  // namespace Tarn_UI_Display

TARN_REFLECT(Tarn_UI_Display::MRecClearanceRectTransform, "MRecClearanceRectTransform") {
    using Tarn_UI_Display::MRecClearanceRectTransform;
    type.Base<tarn::Component>()
        .Field("margin", &MRecClearanceRectTransform::margin)
        .Field("canvasScaler", &MRecClearanceRectTransform::canvasScaler)
        .Field("targetTransform", &MRecClearanceRectTransform::targetTransform)
        .Operation("ApplyMRecClearance", &MRecClearanceRectTransform::ApplyMRecClearance);
}
