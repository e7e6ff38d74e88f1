/*
 * Measures text and draws it in its rectangle, at a fixed size or at the largest whole size that
 * fits. Measuring goes through the shared font metrics in canvas units, and Draw() converts to
 * frame pixels only at the end. FittedFontSize() is the hub: Draw() and Overflows() both take
 * their size from it, and it remembers its last search because measuring repeatedly is the costly
 * part. PreferredSize() stays on the plain font size instead.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/FontMetrics.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/FrameQuad.h"
#include "engine/ui/RectTransform.h"

namespace tarn {

Vector2 Text::MeasureAt(int size, float wrapWidth) const {
    return FontMetrics::Shared().MeasureBlock(_text, size, _bold, _wrap, wrapWidth, _lineSpacing);
}

int Text::SmallestFontSize() const { return _resizeTextForBestFit ? std::max(1, _resizeTextMinSize) : _fontSize; }

// The mutable cache holds one result, keyed by everything the measurement depends on; a new
// property that affects layout must join both the key and the comparison, or a stale size is
// returned.
int Text::FittedFontSize() const {
    if (!_resizeTextForBestFit) return _fontSize;
    const RectTransform* rectTransform = this->rectTransform();
    const Rect rect = rectTransform ? rectTransform->rect() : Rect{};
    // Clamping keeps the range valid: the minimum is at least 1, and a maximum below the minimum
    // is raised to it.
    const int low = std::max(1, _resizeTextMinSize), high = std::max(low, _resizeTextMaxSize);
    FitCache key{_text, rect.width, rect.height, low, high, _bold, _wrap, _lineSpacing, 0};
    // A default cache entry has minSize 0 while low is at least 1, so it cannot match before the
    // first search.
    if (_fit.text == key.text && _fit.width == key.width && _fit.height == key.height && _fit.minSize == low &&
        _fit.maxSize == high && _fit.bold == _bold && _fit.wrap == _wrap && _fit.lineSpacing == _lineSpacing) {
        return _fit.size;
    }
    auto fits = [&](int size) {
        Vector2 block = MeasureAt(size, rect.width);
        return block.x <= rect.width + kOverflowSlack && block.y <= rect.height + kOverflowSlack;
    };
    // Larger sizes need more room, so the largest fitting size is found by halving.
    int best = low;
    // Empty text, or text too big even at the minimum, skips the search and gets the minimum.
    if (!_text.empty() && fits(low)) {
        int lo = low, hi = high;
        while (lo < hi) {
            // Invariant: lo fits and everything above hi does not. Rounding up matters: with lo 10
            // and hi 11, rounding down would try 10 again and never end. For 10 to 40 where 17 is
            // the largest fit, the tries are 25, 17, 21, 19 and 18, leaving 17.
            int mid = lo + (hi - lo + 1) / 2;
            if (fits(mid)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        best = lo;
    }
    key.size = best;
    _fit = std::move(key);
    return best;
}

bool Text::Overflows() const {
    const RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform || _text.empty()) return false;
    const Rect rect = rectTransform->rect();
    Vector2 block = MeasureAt(FittedFontSize(), rect.width);
    // The same slack as in the fitting test, so a size accepted there is not reported as
    // overflowing here.
    return block.x > rect.width + kOverflowSlack || block.y > rect.height + kOverflowSlack;
}

Vector2 Text::PreferredSize() const {
    if (_text.empty() || _fontSize <= 0) return {};
    const RectTransform* rectTransform = this->rectTransform();
    const float width = rectTransform ? rectTransform->rect().width : 0;
    FontMetrics& metrics = FontMetrics::Shared();
    // Wrapping is off here so that the preferred width does not depend on the current one; only
    // the height does.
    const float unwrapped = metrics.MeasureBlock(_text, _fontSize, _bold, false, 0, _lineSpacing).x;
    return {unwrapped, MeasureAt(_fontSize, width).y};
}

void Text::Draw(const GraphicDrawContext& context) {
    RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform || _text.empty() || _fontSize <= 0) return;
    Rect rect = rectTransform->rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    Color color = DrawColor(context);
    if (color.a <= 0) return;
    FrameQuad quad = FrameQuad::Of(context.frameFromLocal, rect);
    const int size = FittedFontSize();
    if (size <= 0) return;
    TextStyle style;
    // Converts canvas units to frame pixels by the quad's height ratio: size 20 in a rectangle 50
    // high that covers 100 pixels becomes 40. The early return on an empty rectangle keeps the
    // divisor above zero.
    style.fontSize = size * quad.PixelSize().y / rect.height;
    style.color = color;
    style.bold = _bold;
    style.wrap = _wrap;
    style.lineSpacing = _lineSpacing;
    const HorizontalAlign across[3] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    const VerticalAlign down[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    // The anchors run row by row, three to a row, so the remainder picks the column and the
    // quotient the row: MiddleRight is 5, giving 2 (Right) and 1 (Middle). Reordering the enum
    // would break this.
    style.horizontal = across[static_cast<int>(_alignment) % 3];
    style.vertical = down[static_cast<int>(_alignment) / 3];
    if (!_resizeTextForBestFit) {
        context.backend.DrawText(_text, style, quad.Bounds());
        return;
    }
    // Broken where it was measured, so the fitted block is the drawn one at any pixel scale.
    std::string broken;
    for (std::string_view line : FontMetrics::Shared().Lines(_text, size, _bold, _wrap, rect.width)) {
        broken.append(line);
        broken.push_back('\n');
    }
    // Drops the newline added after the last line, so the block has no trailing break.
    broken.pop_back();
    // The breaks are now in the string, and wrapping again at pixel size could add others.
    style.wrap = false;
    context.backend.DrawText(broken, style, quad.Bounds());
}

}  // namespace tarn

TARN_REFLECT(tarn::Text, "Text") {
    using tarn::Text;
    type.Describe("Text on the screen's canvas, in the game's font.")
        .Base<tarn::Graphic>()
        .Field("_text", &Text::_text)
        .Describe("the text shown")
        .Field("_fontSize", &Text::_fontSize)
        .Describe("the font size")
        .Field("_alignment", &Text::_alignment)
        .Describe("where the text sits in its rectangle")
        .Field("_bold", &Text::_bold)
        .Describe("bold type")
        .Field("_wrap", &Text::_wrap)
        .Describe("breaks lines at the rectangle's width")
        .Field("_lineSpacing", &Text::_lineSpacing)
        .Describe("line height as a multiple of the font's own")
        .Field("_resizeTextForBestFit", &Text::_resizeTextForBestFit)
        .Describe("picks the largest size from the min to the max size that fits the rectangle")
        .Field("_resizeTextMinSize", &Text::_resizeTextMinSize)
        .Describe("the smallest size best fit may pick")
        .Field("_resizeTextMaxSize", &Text::_resizeTextMaxSize)
        .Describe("the largest size best fit may pick")
        .Operation("SetText", &Text::SetText)
        .Describe("shows another text")
        .Operation("SetFontSize", &Text::SetFontSize)
        .Operation("SetBold", &Text::SetBold);
}
