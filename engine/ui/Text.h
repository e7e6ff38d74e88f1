#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace tarn {

// A string drawn in its rectangle: font size in canvas units (scaled with the canvas like
// everything else), aligned to one of nine anchors, wrapped at spaces to the width unless wrap is
// off, bold or regular. A rotated text is laid out in its rectangle's bounding box, unrotated.
//
// It is measured in canvas units through FontMetrics, so its sizes are the same whatever draws it
// (or nothing does). With resizeTextForBestFit it is drawn at the largest whole size from
// resizeTextMinSize to resizeTextMaxSize at which it fits its rectangle (the minimum when none
// does) and fontSize is not used; without, at fontSize.
class Text : public Graphic {
    TARN_REFLECTABLE;

public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    bool resizeTextForBestFit() const { return _resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool bestFit) { _resizeTextForBestFit = bestFit; }
    int resizeTextMinSize() const { return _resizeTextMinSize; }
    void SetResizeTextMinSize(int size) { _resizeTextMinSize = size; }
    int resizeTextMaxSize() const { return _resizeTextMaxSize; }
    void SetResizeTextMaxSize(int size) { _resizeTextMaxSize = size; }

    // The size it is drawn at in its current rectangle (see above).
    int FittedFontSize() const;
    // The smallest size it may be drawn at: the best-fit minimum, or fontSize.
    int SmallestFontSize() const;
    // The laid-out block at this size, wrapped (when wrap is on) at wrapWidth.
    Vector2 MeasureAt(int size, float wrapWidth) const;
    // Whether the block at the fitted size is wider or taller than the rectangle, by more than
    // kOverflowSlack: it then spills out of its rectangle when drawn.
    bool Overflows() const;
    // Its unwrapped width at fontSize, and its height at fontSize wrapped to the current width.
    Vector2 PreferredSize() const override;

    void Draw(const GraphicDrawContext& context) override;

    static constexpr float kOverflowSlack = 0.5f;

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _bold = false;
    bool _wrap = true;
    float _lineSpacing = 1;
    bool _resizeTextForBestFit = false;
    int _resizeTextMinSize = 10;
    int _resizeTextMaxSize = 40;

    // The last best-fit search, redone when anything it depends on changes.
    struct FitCache {
        std::string text;
        float width = -1, height = -1;
        int minSize = 0, maxSize = 0;
        bool bold = false, wrap = false;
        float lineSpacing = 0;
        int size = 0;
    };
    mutable FitCache _fit;
};

}  // namespace tarn
