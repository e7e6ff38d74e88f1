/*
 * Joins a header and typed values into one line for the engine log, with SetLogColor wrapping
 * coloured entries in a tag. TARN_DIAGNOSTICS selects between these working entries and empty ones
 * with the same signatures, so callers need no conditions of their own.
 */
#include "Utility/Logger/GameLogger.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace {

// Puts one space before each argument: header "A" with 1 and 2 gives "A 1 2". The attribute covers
// builds where the empty entries leave it uncalled.
[[maybe_unused]] std::string Join(std::string_view header, std::initializer_list<TextValue> args) {
    std::string text(header);
    for (const auto& arg : args) {
        text += ' ';
        StringBuilderUtility::AppendText(text, arg);
    }
    return text;
}

}  // namespace

#if defined(TARN_DIAGNOSTICS)
void GameLogger::Log(std::string_view infoHeader, std::initializer_list<TextValue> args) { tarn::Log::Info(Join(infoHeader, args)); }
void GameLogger::LogError(std::string_view infoHeader, std::initializer_list<TextValue> args) {
    tarn::Log::Error(Join(infoHeader, args));
}
void GameLogger::LogColor(std::string_view infoHeader, tarn::Color color, std::initializer_list<TextValue> args) {
    tarn::Log::Info(SetLogColor(Join(infoHeader, args), color));
}
#else
void GameLogger::Log(std::string_view, std::initializer_list<TextValue>) {}
void GameLogger::LogError(std::string_view, std::initializer_list<TextValue>) {}
void GameLogger::LogColor(std::string_view, tarn::Color, std::initializer_list<TextValue>) {}
#endif

std::string GameLogger::SetLogColor(std::string_view infor, tarn::Color color) {
    // Clamping keeps each channel within two hex digits, and rounding recovers the original byte:
    // 230 / 255 becomes 230, printed as E6.
    auto byte = [](float channel) { return static_cast<unsigned>(std::lround(tarn::Clamp01(channel) * 255.0f)); };
    // Eight hex digits and the terminating null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    return "<color=#" + std::string(hex) + ">" + std::string(infor) + "</color>";
}
