#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// A value as the text helpers show it: absent, an integer, a float (shortest form) or a text.
using TextValue = std::variant<std::monostate, int, float, std::string_view>;

// Display and event texts built through one shared builder (main thread only; not re-entrant).
class StringBuilderUtility {
public:
    // 7 gives "07", 10 gives "10": one leading zero below ten.
    static std::string ConvertNumber(int number);
    // The text forms of the values joined with nothing between; absent values add nothing.
    static std::string AppendJoin(std::initializer_list<TextValue> values);
    static std::string Append(TextValue value);
    // "MM:SS"; minutes are not capped (6000 s gives "100:00").
    static std::string TimeMinuteSecond(float timeRemaining);
    static void AppendText(std::string& out, const TextValue& value);

private:
    static std::string& Builder();
};
