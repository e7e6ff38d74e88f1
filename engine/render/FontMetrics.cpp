/*
 * Measures text by opening the font at the requested size and asking SDL2_ttf for its advances and
 * line skip. Block measuring breaks the text into lines, then combines their widths and heights;
 * these all reach the font through one cache. When no font can be opened, widths and heights come
 * from fixed ratios of the size.
 */
#include "engine/render/FontMetrics.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace tarn {

FontMetrics& FontMetrics::Shared() {
    static FontMetrics metrics;
    return metrics;
}

FontMetrics::FontMetrics() {
    // SDL2_ttf counts its users, so the render backends may start and stop it around this one.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady)
        Log::Error(std::string("SDL2_ttf failed to start, text is measured roughly: ") + TTF_GetError());
}

FontMetrics::~FontMetrics() {
    // Fonts must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : _fonts)
        TTF_CloseFont(font);
    if (_ttfReady)
        TTF_Quit();
}

namespace {

std::string& ShippedFontFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

void FontMetrics::UseFontFolder(const std::string& folder) { ShippedFontFolder() = folder; }

std::string FontMetrics::DefaultFontPath(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> folders = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                        "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
    if (!ShippedFontFolder().empty()) folders.insert(folders.begin(), ShippedFontFolder());
    for (const std::string& folder : folders) {
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing.
        std::error_code ignored;
        std::string path = (std::filesystem::path(folder) / file).string();
        if (std::filesystem::is_regular_file(path, ignored))
            return path;
    }
    // With no file found, the preferred folder's path is still returned, so the caller's open
    // fails and its error names a concrete place.
    return (std::filesystem::path(folders.front()) / file).string();
}

// The returned font belongs to the cache and may be closed by a later call that opens another
// size, so use it at once and don't store it.
TTF_Font* FontMetrics::Font(int size, bool bold) {
    if (!_ttfReady)
        return nullptr;
    size = std::clamp(size, 1, kMaxSize);
    const int weight = bold ? 1 : 0;
    // Size and weight share one integer without collisions: size 12 gives 24 for regular and 25
    // for bold.
    const int key = size * 2 + weight;
    if (auto found = _fonts.find(key); found != _fonts.end())
        return found->second;
    // A weight that failed once is not opened again, which keeps the error to one log line. Bold
    // falls back to regular, and regular to null, so the recursion goes one level deep at most.
    if (_fontFailed[weight])
        return bold ? Font(size, false) : nullptr;
    const std::string path = DefaultFontPath(bold);
    // Best fit tries many sizes; the fonts of a few screens are kept, not every size ever tried.
    if (_fonts.size() >= kFontCacheLimit) {
        for (auto& [unused, open] : _fonts)
            TTF_CloseFont(open);
        _fonts.clear();
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr) {
        _fontFailed[weight] = true;
        Log::Error("cannot open font '" + path + "' to measure text: " + TTF_GetError() +
                   (bold ? "; bold text is measured in the regular font" : "; text is measured roughly"));
        return bold ? Font(size, false) : nullptr;
    }
    _fonts.emplace(key, font);
    return font;
}

float FontMetrics::LineWidth(std::string_view line, int size, bool bold) {
    if (line.empty() || size <= 0)
        return 0;
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) {
        int codepoints = 0;
        for (unsigned char c : line) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é"
            // counts once. Four characters at size 20 measure 4 * 20 * 0.5 = 40.
            if ((c & 0xC0) != 0x80)
                ++codepoints;
        }
        return codepoints * size * kFallbackAdvancePerEm;
    }
    int width = 0, height = 0;
    // The copy supplies the terminating zero that a string_view doesn't guarantee.
    if (TTF_SizeUTF8(font, std::string(line).c_str(), &width, &height) != 0)
        return 0;
    return static_cast<float>(width);
}

float FontMetrics::LineHeight(int size, bool bold) {
    if (size <= 0)
        return 0;
    TTF_Font* font = Font(size, bold);
    if (font == nullptr)
        return size * kFallbackLineHeightPerEm;
    return static_cast<float>(TTF_FontLineSkip(font));
}

std::vector<std::string_view> FontMetrics::Lines(std::string_view text, int size, bool bold, bool wrap,
                                                 float wrapWidth) {
    return BreakTextLines(text, wrap, wrapWidth,
                          [&](std::string_view line) { return LineWidth(line, size, bold); });
}

Vector2 FontMetrics::MeasureBlock(std::string_view text, int size, bool bold, bool wrap, float wrapWidth,
                                  float lineSpacing) {
    if (text.empty() || size <= 0)
        return {};
    std::vector<std::string_view> lines = Lines(text, size, bold, wrap, wrapWidth);
    float width = 0;
    for (std::string_view line : lines)
        width = std::max(width, LineWidth(line, size, bold));
    const float lineHeight = LineHeight(size, bold);
    // Spacing scales only the lines after the first: three lines of height 20 at spacing 1.5 give
    // 20 + 2 * 20 * 1.5 = 80.
    return {width, lineHeight + (lines.size() - 1) * lineHeight * lineSpacing};
}

}  // namespace tarn
