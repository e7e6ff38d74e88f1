/*
 * Stores labels as they are requested and hands them to the backend later. AddLabel stamps the
 * list with the current frame number, and LabelsToDraw compares that stamp with the frame whose
 * pass is due, so stale labels are held back without being erased.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

TextStyle GuiStyle::ToTextStyle() const {
    const HorizontalAlign across[3] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    const VerticalAlign down[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    TextStyle style;
    style.fontSize = static_cast<float>(fontSize);
    style.color = textColor;
    // The anchor's value is read as row times three plus column: 5 gives column 2 and row 1, Right
    // and Middle. Values must stay within 0 to 8, or the row index leaves its array.
    style.horizontal = across[static_cast<int>(alignment) % 3];
    style.vertical = down[static_cast<int>(alignment) / 3];
    style.bold = bold;
    style.wrap = wordWrap;
    return style;
}

Gui& Gui::Of(Runtime& runtime) {
    if (Gui* gui = runtime.GetService<Gui>()) return *gui;
    return runtime.SetService(std::make_unique<Gui>(runtime));
}

void Gui::AddLabel(const Rect& rect, std::string_view text, const GuiStyle& style) {
    const long frame = _runtime.time().frameCount;
    // The first label of a new frame drops the older pass; later ones in that frame append.
    if (frame != _passFrame) {
        _labels.clear();
        _passFrame = frame;
    }
    _labels.push_back({rect, std::string(text), style});
}

const std::vector<Gui::LabelItem>& Gui::LabelsToDraw() const {
    static const std::vector<LabelItem> none;
    // Inside a frame that is the previous frame's pass; between frames, the pass just finished.
    const long frame = _runtime.time().frameCount;
    // Labels added in frame 7 are returned while frame 8 is stepping (8 - 1 = 7). Once frame 8
    // ends without labels, 8 no longer matches 7 and the empty list is returned.
    return _passFrame == (_runtime.stepping() ? frame - 1 : frame) ? _labels : none;
}

void Gui::Draw(RenderBackend& backend) const {
    for (const LabelItem& label : LabelsToDraw()) {
        if (label.text.empty() || label.style.fontSize <= 0) continue;
        backend.DrawText(label.text, label.style.ToTextStyle(), label.rect);
    }
}

}  // namespace tarn

TARN_REFLECT(tarn::GuiStyle, "GuiStyle") {
    using tarn::GuiStyle;
    type.Field("fontSize", &GuiStyle::fontSize)
        .Field("textColor", &GuiStyle::textColor)
        .Field("alignment", &GuiStyle::alignment)
        .Field("bold", &GuiStyle::bold)
        .Field("wordWrap", &GuiStyle::wordWrap);
}
