#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "Utility/Logger/ColorLogger.h"
#include "Utility/StringBuilderUtility.h"

// The framework's diagnostic logger. Silent in the release configuration: the entries discard
// their arguments. Built with TARN_DIAGNOSTICS, they go to the engine log (coloured entries in the
// colour-tag form of SetLogColor).
class GameLogger {
public:
    static void Log(std::string_view infoHeader, std::initializer_list<TextValue> args = {});
    static void LogError(std::string_view infoHeader, std::initializer_list<TextValue> args = {});
    static void LogColor(std::string_view infoHeader, tarn::Color color, std::initializer_list<TextValue> args = {});

    // "<color=#RRGGBBAA>" + infor + "</color>".
    static std::string SetLogColor(std::string_view infor, tarn::Color color);
};
