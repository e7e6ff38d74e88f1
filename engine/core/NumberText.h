#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// Numbers as text the same way on every standard library, without the floating-point
// <charconv> that not all of them have. Always in the C locale's form ("0.5", never "0,5").

// The shortest text that reads back as the same value ("0.012", "1e+20", "100").
std::string ShortestText(float value);
std::string ShortestText(double value);
// The shortest plain decimal, without an exponent, that reads back as the same value ("0.0008").
std::string ShortestFixedText(double value);
// A whole decimal number: an optional '-', digits, an optional fraction and exponent ("12",
// "-0.5", "1e3"). Nothing else is taken: no spaces, '+', hex, infinity or NaN, no trailing text.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace tarn
