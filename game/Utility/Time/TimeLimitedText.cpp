/*
 * Turns seconds into text and hands it to a Text if one is set. In_Time_Remain is the entry for
 * listeners; the static Format does the conversion and needs no component.
 */
#include "Utility/Time/TimeLimitedText.h"

#include <cmath>
#include <limits>

#include "Utility/StringBuilderUtility.h"

namespace Tarn_Time {

std::string TimeLimitedText::Format(float time, bool displayOnlySecond) {
    if (!displayOnlySecond) return StringBuilderUtility::TimeMinuteSecond(time);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    double rounded = std::nearbyint(static_cast<double>(time));
    // NaN and infinity show as "0". This comes before the clamp, whose comparisons are false for
    // NaN and would let it reach the cast.
    if (!std::isfinite(rounded)) rounded = 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    // Clamped first, because casting a double outside int's range is undefined: 3e9 shows
    // "2147483647".
    return StringBuilderUtility::Append(static_cast<int>(rounded < kLow ? kLow : rounded > kHigh ? kHigh : rounded));
}

void TimeLimitedText::In_Time_Remain(float time) {
    if (tarn::Text* text = timeText.get()) text->SetText(Format(time, _isDisplayOnlySecond));
}

}  // namespace Tarn_Time

TARN_REFLECT(Tarn_Time::TimeLimitedText, "TimeLimitedText") {
    using Tarn_Time::TimeLimitedText;
    type.Field("_isDisplayOnlySecond", &TimeLimitedText::_isDisplayOnlySecond)
        .Field("timeText", &TimeLimitedText::timeText)
        .Operation("In_Time_Remain", &TimeLimitedText::In_Time_Remain);
}
