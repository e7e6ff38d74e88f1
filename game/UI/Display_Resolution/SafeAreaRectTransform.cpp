/*
 * Turns the unsafe strips at the top and bottom of the screen into reference units, then sets the
 * rectangle's vertical offsets from those insets, the paddings and the banner allowance. The
 * horizontal offsets are kept. Each run starts again from the padding fields, so repeated calls do
 * not add up.
 */
#include "UI/Display_Resolution/SafeAreaRectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"

namespace {
// A top inset this large is a screen that reports its whole upper part as unsafe, not a notch.
constexpr float kTopInsetLimit = 420;
}  // namespace

void SafeAreaRectTransform::Start() { ApplyVerticalSafeArea(); }

void SafeAreaRectTransform::ApplyVerticalSafeArea() {
    if (!canvasScaler) return;
    const tarn::Screen& screen = tarn::Screen::Of(runtime());
    const tarn::Rect safeArea = screen.safeArea();
    const float screenHeight = static_cast<float>(screen.height());
    const float reference = canvasScaler->referenceResolution().y;
    if (screenHeight <= 0) return;

    // With a screen 2400 pixels high, a reference height of 2000 and a safe area at y = 60 that is
    // 2220 high, the bottom inset is 60 / 2400 * 2000 = 50 and the top one 120 / 2400 * 2000 =
    // 100.
    bottomUnits = std::max(0.0f, safeArea.y / screenHeight * reference);
    topUnits = std::max(0.0f, (screenHeight - (safeArea.y + safeArea.height)) / screenHeight * reference);
    if (topUnits >= kTopInsetLimit) topUnits = 0;

    // The insets are stored before this test, so BottomUnits and TopUnits are up to date even with
    // no rectangle to move.
    if (!safeAreaTransform) return;
    float top = topPadding;
    float bottom = bottomPadding;
    if (visibleBanner) {
        const float banner = IsTablet() ? tabletBannerPadding : phoneBannerPadding;
        if (isBannerTop) {
            // Offsets grow upwards, so room at the top is subtracted: -20 - 160 for a phone
            // banner, less an inset of 100, gives -280.
            top -= banner;
        } else {
            // At the bottom it is added: 0 + 160 with an inset of 50 gives 210.
            bottom += banner;
        }
    }
    const tarn::Vector2 offsetMin = safeAreaTransform->offsetMin();
    const tarn::Vector2 offsetMax = safeAreaTransform->offsetMax();
    safeAreaTransform->SetOffsetMin({offsetMin.x, bottom + bottomUnits});
    safeAreaTransform->SetOffsetMax({offsetMax.x, top - topUnits});
}

bool SafeAreaRectTransform::IsTablet() {
    const tarn::Screen& screen = tarn::Screen::Of(runtime());
    const float dpi = screen.dpi();
    const float width = static_cast<float>(screen.width()) / dpi;
    const float height = static_cast<float>(screen.height()) / dpi;
    // The screen's diagonal in inches decides: 900 x 1200 pixels at 200 dpi is 4.5 x 6 inches, a
    // diagonal of 7.5, which passes the default threshold of 7.
    return std::sqrt(width * width + height * height) >= tabletThreshold;
}

TARN_REFLECT(SafeAreaRectTransform, "SafeAreaRectTransform") {
    type.Base<tarn::Component>()
        .Field("topPadding", &SafeAreaRectTransform::topPadding)
        .Field("bottomPadding", &SafeAreaRectTransform::bottomPadding)
        .Field("isBannerTop", &SafeAreaRectTransform::isBannerTop)
        .Field("visibleBanner", &SafeAreaRectTransform::visibleBanner)
        .Field("tabletThreshold", &SafeAreaRectTransform::tabletThreshold)
        .Field("tabletBannerPadding", &SafeAreaRectTransform::tabletBannerPadding)
        .Field("phoneBannerPadding", &SafeAreaRectTransform::phoneBannerPadding)
        .Field("canvasScaler", &SafeAreaRectTransform::canvasScaler)
        .Field("safeAreaTransform", &SafeAreaRectTransform::safeAreaTransform)
        .Field("bottomUnits", &SafeAreaRectTransform::bottomUnits)
        .Field("topUnits", &SafeAreaRectTransform::topUnits)
        .Operation("ApplyVerticalSafeArea", &SafeAreaRectTransform::ApplyVerticalSafeArea);
}
