#pragma once

#include "engine/core/Math.h"

// The framework logger's palette. The names are the system's own; two do not spell their value
// (Cyan0073e6 is 0073B4, Yellowe6ac00 is E6E600).
namespace color_logger_detail {
constexpr tarn::Color FromBytes(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace color_logger_detail

class ColorLogger {
public:
    // Despite the name, only scales 0-255 channels to 0-1 with full alpha.
    static constexpr tarn::Color RGBToHSV(float r, float g, float b) { return color_logger_detail::FromBytes(r, g, b); }

    static constexpr tarn::Color Cyan0073e6 = color_logger_detail::FromBytes(0, 115, 180);
    static constexpr tarn::Color Rede60000 = color_logger_detail::FromBytes(230, 0, 0);
    static constexpr tarn::Color Rede63900 = color_logger_detail::FromBytes(230, 57, 0);
    static constexpr tarn::Color MagentaD152E6 = color_logger_detail::FromBytes(209, 82, 230);
    static constexpr tarn::Color YellowF0DA69 = color_logger_detail::FromBytes(240, 218, 105);
    static constexpr tarn::Color Rede67300 = color_logger_detail::FromBytes(230, 115, 0);
    static constexpr tarn::Color Orangee6ac00 = color_logger_detail::FromBytes(230, 172, 0);
    static constexpr tarn::Color Yellowe6ac00 = color_logger_detail::FromBytes(230, 230, 0);
    static constexpr tarn::Color Yellowace600 = color_logger_detail::FromBytes(172, 230, 0);
    static constexpr tarn::Color Green00e673 = color_logger_detail::FromBytes(0, 230, 115);
    static constexpr tarn::Color Green00e6ac = color_logger_detail::FromBytes(0, 230, 172);
};
