/*
 * Converts between numbers and text by trial: the writers add digits until the text reads back as
 * the same value. The parser checks the whole text against a strict grammar before the C library
 * converts it, so that library's wider syntax, such as hex or leading spaces, never gets through.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace tarn {

namespace {

// Parsing at the value's own width matters: "0.1" reads back as the float 0.1f, but not as that
// float widened to double.
template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::string Shortest(T value) {
    // NaN equals nothing, itself included, so the read-back test below could never succeed for it.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    // These counts are enough to tell any two values of the type apart.
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    const double wide = static_cast<double>(value);
    char scientific[48];
    // The fewest significant digits that read back exactly; the widest always do.
    int digits = 1;
    for (; digits <= kMaxDigits; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, wide);
        if (ReadBack<T>(scientific) == value)
            break;
    }
    // The same digits written out in full, where that is not longer ("100", not "1e+02").
    const char* exponentAt = std::strchr(scientific, 'e');
    const int exponent = exponentAt ? std::atoi(exponentAt + 1) : 0;
    // For 0.012 the loop stops at "1.2e-02": 2 digits, exponent -2, so 2 - 1 + 2 = 3 decimals give
    // "0.012". For 1e20 the result is clamped to 0.
    const int decimals = std::max(0, digits - 1 - exponent);
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, wide);
    return std::strlen(fixed) <= std::strlen(scientific) ? std::string(fixed) : std::string(scientific);
}

// Moves `at` past a run of digits and tells whether there was at least one.
bool Digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at > start;
}

}  // namespace

std::string ShortestText(float value) {
    return Shortest(value);
}
std::string ShortestText(double value) {
    return Shortest(value);
}

std::string ShortestFixedText(double value) {
    if (!std::isfinite(value))
        return Shortest(value);
    // A double has at most 1074 digits after the point; none of ours come near, but the loop ends.
    std::string text(1100, '\0');
    // For 0.0008 the tries "0", "0.0", "0.00" and "0.001" fail and "0.0008" matches.
    for (int decimals = 0; decimals <= 1074; ++decimals) {
        const int length = std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
        if (std::strtod(text.c_str(), nullptr) == value)
            return text.substr(0, static_cast<std::size_t>(length));
    }
    return text.c_str();
}

std::optional<double> ParseDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    const bool whole = Digits(text, at);
    bool fraction = false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = Digits(text, at);
    }
    // One side of the point is enough: ".5" and "5." pass, "." and "-" do not.
    if (!whole && !fraction)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!Digits(text, at))
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // Well-formed text can still be too large: "1e999" becomes infinity and is refused.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace tarn
