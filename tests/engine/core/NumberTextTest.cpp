/*
 * Pins down the conversion between numbers and decimal text in both directions. The shortest text
 * of a float or double must parse back to the same value and spend no more digits than the
 * standard library does, for chosen edge values and for random bit patterns. The fixed form must
 * do without an exponent at any magnitude, and the parser must refuse whatever is not wholly a
 * plain, finite decimal.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/NumberText.h"

using namespace tarn;

namespace {

template <class T>
std::string CharconvShortest(T value) {
    // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308,
    // so 64 leaves room.
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

template <class T>
T Bits(std::mt19937_64& random) {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // Random bits cover all magnitudes evenly by exponent, but a pattern with all exponent bits
    // set is an infinity or NaN, which has no decimal text, so it is drawn again.
    for (;;) {
        const U bits = static_cast<U>(random());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            return value;
    }
}

// Reads back exactly, and is as short as the standard library's own shortest text (where it
// has one); the two may differ in form (0.0001 against 1e-04) but never in length of digits.
template <class T>
void ExpectShortestRoundTrips(T value) {
    const std::string text = ShortestText(value);
    const std::optional<double> back = ParseDecimal(text);
    ASSERT_TRUE(back) << text;
    // The parser yields a double, so a float case is narrowed first; 0.1 read as a double differs
    // from 0.1f.
    EXPECT_EQ(static_cast<T>(*back), value) << text;
    // Counts nonzero digits ahead of any exponent, so that 100 and 1e+02 both count one and the
    // form chosen does not matter.
    auto digits = [](const std::string& s) {
        std::size_t count = 0;
        for (char c : s.substr(0, s.find_first_of("eE")))
            count += std::isdigit(static_cast<unsigned char>(c)) && c != '0';
        return count;
    };
    EXPECT_LE(digits(text), digits(CharconvShortest(value)))
        << text << " against " << CharconvShortest(value);
}

}  // namespace

TEST(NumberTextTest, ShortestTextReadsBackExactlyWithTheFewestDigits) {
    for (float value : {0.0f, -0.0f, 1.0f, 0.1f, 0.012f, 100.0f, 1e20f, 3.4028235e38f, 1.17549435e-38f,
                        1.4e-45f, -2.5f, 16777217.0f})
        ExpectShortestRoundTrips(value);
    for (double value :
         {0.0, 0.1, 0.3, 1.0 / 3.0, 1e-300, 4.9e-324, 1.7976931348623157e308, 123456789.0, -0.0008})
        ExpectShortestRoundTrips(value);
    // The fixed seed repeats the same patterns on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        ExpectShortestRoundTrips(Bits<float>(random));
        ExpectShortestRoundTrips(Bits<double>(random));
    }
    EXPECT_EQ(ShortestText(0.012f), "0.012");
    EXPECT_EQ(ShortestText(100.0f), "100");
    EXPECT_EQ(ShortestText(2.5), "2.5");
}

TEST(NumberTextTest, ShortestFixedTextNeverUsesAnExponent) {
    struct Case {
        double value;
        const char* text;
    };
    for (Case c : {Case{0.0008, "0.0008"}, Case{1234.5, "1234.5"}, Case{1e20, "100000000000000000000"},
                   Case{0, "0"}, Case{-0.25, "-0.25"}, Case{0.1, "0.1"}})
        EXPECT_EQ(ShortestFixedText(c.value), c.text);
    const std::string tiny = ShortestFixedText(4.9e-324);
    EXPECT_EQ(tiny.find('e'), std::string::npos);
    // Compared by value, because the smallest double written out in full has over 300 zeros after
    // the point.
    EXPECT_EQ(std::strtod(tiny.c_str(), nullptr), 4.9e-324);
}

TEST(NumberTextTest, ParseDecimalTakesPlainDecimalsOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be a number: spaces at either end, a leading plus or an unfinished
    // exponent give no value, and 1e400 is refused rather than turned into infinity.
    for (Case c : {Case{"12", 12.0}, Case{"-0.5", -0.5}, Case{".5", 0.5}, Case{"5.", 5.0},
                   Case{"1e3", 1000.0}, Case{"2.5E-1", 0.25}, Case{"1e+2", 100.0}, Case{"", std::nullopt},
                   Case{"-", std::nullopt}, Case{".", std::nullopt}, Case{"+1", std::nullopt},
                   Case{" 1", std::nullopt}, Case{"1 ", std::nullopt}, Case{"0x10", std::nullopt},
                   Case{"inf", std::nullopt}, Case{"nan", std::nullopt}, Case{"1e", std::nullopt},
                   Case{"1e400", std::nullopt}, Case{"1,5", std::nullopt}})
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}
