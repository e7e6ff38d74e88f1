/*
 * Turns numbers and texts into one string by way of a single static buffer reused between calls.
 * Append and TimeMinuteSecond go through AppendJoin, which empties the buffer, adds each value
 * with AppendText and returns a copy, so a result stays valid after the next call.
 */
#include "Utility/StringBuilderUtility.h"

#include <cmath>

#include "engine/core/NumberText.h"

std::string& StringBuilderUtility::Builder() {
    // Runs once, on first use; the reserved room lets texts of up to 64 characters be built
    // without reallocating.
    static std::string sb = [] {
        std::string s;
        s.reserve(64);
        return s;
    }();
    return sb;
}

void StringBuilderUtility::AppendText(std::string& out, const TextValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        out += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        out += tarn::ShortestText(*f);
    } else if (const auto* text = std::get_if<std::string_view>(&value)) {
        out += *text;
    }
}

std::string StringBuilderUtility::ConvertNumber(int number) {
    std::string text = std::to_string(number);
    return number <= 9 ? "0" + text : text;
}

std::string StringBuilderUtility::AppendJoin(std::initializer_list<TextValue> values) {
    std::string& sb = Builder();
    sb.clear();
    for (const auto& value : values) AppendText(sb, value);
    return sb;
}

std::string StringBuilderUtility::Append(TextValue value) { return AppendJoin({value}); }

std::string StringBuilderUtility::TimeMinuteSecond(float timeRemaining) {
    // Both parts are floored: 65.9 gives 1 minute and 5 seconds, shown as "01:05".
    int minutes = static_cast<int>(std::floor(timeRemaining / 60.0f));
    int seconds = static_cast<int>(std::floor(std::fmod(timeRemaining, 60.0f)));
    // The views passed below point into these strings, which must live until the join is done.
    std::string m = ConvertNumber(minutes);
    std::string s = ConvertNumber(seconds);
    return AppendJoin({std::string_view(m), std::string_view(":"), std::string_view(s)});
}
