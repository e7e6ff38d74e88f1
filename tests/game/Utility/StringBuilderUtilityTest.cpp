/*
 * Checks how numbers and times turn into display text, how mixed values are joined into one
 * string, and what colour tag a log header gets. The string cases compare returned text.
 */
#include <gtest/gtest.h>

#include "Utility/Logger/GameLogger.h"
#include "Utility/StringBuilderUtility.h"

TEST(StringBuilderUtilityTest, NumbersAndTimesAsTheGameShowsThem) {
    // A number below ten gets a "0" put before its text, so 7 gives "07" and -3 gives "0-3".
    const std::pair<int, const char*> numbers[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {123, "123"}, {-3, "0-3"}};
    for (auto [number, text] : numbers) EXPECT_EQ(StringBuilderUtility::ConvertNumber(number), text) << number;

    // Fractions of a second are dropped, so 59.99 stays "00:59", and minutes run past an hour:
    // 6000 s is "100:00".
    const std::pair<float, const char*> times[] = {{59.99f, "00:59"}, {60, "01:00"}, {0, "00:00"},
                                                   {125.7f, "02:05"}, {3600, "60:00"}, {6000, "100:00"}};
    for (auto [seconds, text] : times) EXPECT_EQ(StringBuilderUtility::TimeMinuteSecond(seconds), text) << seconds;
}

TEST(StringBuilderUtilityTest, JoinsSkipAbsentValuesAndResultsAreIndependent) {
    EXPECT_EQ(StringBuilderUtility::AppendJoin({std::string_view("level_"), std::monostate{}, std::string_view("05")}), "level_05");
    EXPECT_EQ(StringBuilderUtility::AppendJoin({std::string_view("x"), 2, 0.25f, 1.5f, 3.0f}), "x20.251.53");
    std::string first = StringBuilderUtility::Append(std::string_view("first"));
    std::string second = StringBuilderUtility::Append(12);
    EXPECT_EQ(first, "first");
    EXPECT_EQ(second, "12");
}

TEST(GameLoggerTest, ColourTagFormAndSilentEntries) {
    EXPECT_EQ(GameLogger::SetLogColor("Boot", ColorLogger::Rede60000), "<color=#E60000FF>Boot</color>");
    EXPECT_EQ(GameLogger::SetLogColor("x", ColorLogger::Cyan0073e6), "<color=#0073B4FF>x</color>");
    // These calls have no expectation; they pass by returning, even with an absent value or no
    // values.
    GameLogger::Log("header", {1, std::string_view("two"), std::monostate{}});
    GameLogger::LogError("header");
    GameLogger::LogColor("header", ColorLogger::Green00e673, {3.5f});
}
