#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace tarn {

// The width of one line of text, in the caller's units.
using LineMeasure = std::function<float(std::string_view)>;

// Splits text into its drawn lines: at every newline, and with wrap set and a positive width also
// at spaces, so no line is wider than width unless it is a single word. Shared by the render
// backends and by the UI's text measuring, so a measured block breaks where a drawn one does.
std::vector<std::string_view> BreakTextLines(std::string_view text, bool wrap, float width,
                                             const LineMeasure& measure);

}  // namespace tarn
