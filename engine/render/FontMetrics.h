#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace tarn {

// Measures text in the fonts the window draws it with (DejaVu Sans through SDL2_ttf), without a
// renderer, so a window, an offscreen capture and a run that draws nothing all lay text out alike.
// Sizes are whole units of the caller's choosing (the UI uses canvas units): the font is opened at
// that many pixels and its advances are read back in the same unit.
//
// Without SDL2_ttf or the font file it logs one error and falls back to a fixed advance per
// character, so layouts still come out, only rougher.
class FontMetrics {
public:
    static FontMetrics& Shared();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    float LineWidth(std::string_view line, int size, bool bold);
    float LineHeight(int size, bool bold);
    // The lines as drawn (see BreakTextLines); wrapWidth applies only with wrap.
    std::vector<std::string_view> Lines(std::string_view text, int size, bool bold, bool wrap,
                                        float wrapWidth);
    // The laid-out block: its widest line, and the first line's height plus lineSpacing times the
    // line height for each further line.
    Vector2 MeasureBlock(std::string_view text, int size, bool bold, bool wrap, float wrapWidth,
                         float lineSpacing);

    // The font files the game ships (DejaVuSans.ttf, DejaVuSans-Bold.ttf), looked for in `folder`
    // before the system's font folders; set before any text is measured or drawn.
    static void UseFontFolder(const std::string& folder);
    static std::string DefaultFontPath(bool bold);

    static constexpr float kFallbackAdvancePerEm = 0.5f;
    static constexpr float kFallbackLineHeightPerEm = 1.25f;
    static constexpr int kMaxSize = 1024;
    static constexpr std::size_t kFontCacheLimit = 64;

private:
    FontMetrics();
    TTF_Font* Font(int size, bool bold);

    bool _ttfReady = false;
    bool _fontFailed[2] = {false, false};
    std::unordered_map<int, TTF_Font*> _fonts;
};

}  // namespace tarn
