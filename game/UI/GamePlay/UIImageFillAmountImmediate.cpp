/*
 * Shows an amount out of a total as an image fill and as text. SetFillAmount stores both amounts,
 * derives the fraction and passes it on; RefreshTexts builds its string from the stored amounts,
 * not from the fraction.
 */
#include "UI/GamePlay/UIImageFillAmountImmediate.h"

#include <cmath>
#include <string>

#include "Utility/StringBuilderUtility.h"

void UIImageFillAmountImmediate::Start() {
    if (_imageFillAmount) _imageFillAmount->SetFillAmount(currentFillAmount);
}

// A total of 8 and a current of 2 give a percent of 0.125 and a fill of 0.25. The total must not
// be 0, as it is divided by; StageCountdown tests for that before it calls. The amounts are stored
// before RefreshTexts, which reads them.
void UIImageFillAmountImmediate::SetFillAmount(float total, float current) {
    totalAmount = total;
    currentAmount = current;
    percent = 1.0f / totalAmount;
    currentFillAmount = percent * currentAmount;
    if (_imageFillAmount) _imageFillAmount->SetFillAmount(currentFillAmount);
    RefreshTexts();
}

// Moves the image alone: the stored amounts stay, so the texts repeat those last set.
void UIImageFillAmountImmediate::SetCurrentFillAmount(float fraction) {
    if (_imageFillAmount) _imageFillAmount->SetFillAmount(fraction);
    RefreshTexts();
}

void UIImageFillAmountImmediate::RefreshTexts() {
    std::string current, total;
    if (_usedIntProgress) {
        // Rounds down, so 4.9 of 10 reads "4/10", or just "4" when only the current amount is
        // shown.
        current = StringBuilderUtility::Append(static_cast<int>(std::floor(currentAmount)));
        total = StringBuilderUtility::Append(static_cast<int>(std::floor(totalAmount)));
    } else {
        current = StringBuilderUtility::Append(currentAmount);
        total = StringBuilderUtility::Append(totalAmount);
    }
    std::string joined = _onlyShowCurrentAmount
                             ? current
                             : StringBuilderUtility::AppendJoin({std::string_view(current), std::string_view("/"), std::string_view(total)});
    for (const auto& text : arrProgress) {
        if (text) text->SetText(joined);
    }
}

TARN_REFLECT(UIImageFillAmountImmediate, "UIImageFillAmountImmediate") {
    type.Field("_usedIntProgress", &UIImageFillAmountImmediate::_usedIntProgress)
        .Field("_onlyShowCurrentAmount", &UIImageFillAmountImmediate::_onlyShowCurrentAmount)
        .Field("currentAmount", &UIImageFillAmountImmediate::currentAmount)
        .Field("totalAmount", &UIImageFillAmountImmediate::totalAmount)
        .Field("currentFillAmount", &UIImageFillAmountImmediate::currentFillAmount)
        .Field("arrProgress", &UIImageFillAmountImmediate::arrProgress)
        .Field("_imageFillAmount", &UIImageFillAmountImmediate::_imageFillAmount)
        .Field("percent", &UIImageFillAmountImmediate::percent)
        .Operation("SetFillAmount", &UIImageFillAmountImmediate::SetFillAmount)
        .Operation("SetCurrentFillAmount", &UIImageFillAmountImmediate::SetCurrentFillAmount);
}
