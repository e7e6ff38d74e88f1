#include "engine/ui/Text.h"

#include "engine/render/RenderBackend.h"
#include "engine/ui/FrameQuad.h"
#include "engine/ui/RectTransform.h"

namespace tarn {

void Text::Draw(const GraphicDrawContext& context) {
    RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform || _text.empty() || _fontSize <= 0) return;
    Rect rect = rectTransform->rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    Color color = DrawColor(context);
    if (color.a <= 0) return;
    FrameQuad quad = FrameQuad::Of(context.frameFromLocal, rect);
    TextStyle style;
    style.fontSize = _fontSize * quad.PixelSize().y / rect.height;
    style.color = color;
    style.bold = _bold;
    style.wrap = _wrap;
    style.lineSpacing = _lineSpacing;
    const HorizontalAlign across[3] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    const VerticalAlign down[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    style.horizontal = across[static_cast<int>(_alignment) % 3];
    style.vertical = down[static_cast<int>(_alignment) / 3];
    context.backend.DrawText(_text, style, quad.Bounds());
}

}  // namespace tarn

TARN_REFLECT(tarn::Text, "Text") {
    using tarn::Text;
    type.Base<tarn::Graphic>()
        .Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_bold", &Text::_bold)
        .Field("_wrap", &Text::_wrap)
        .Field("_lineSpacing", &Text::_lineSpacing)
        .Operation("SetText", &Text::SetText)
        .Operation("SetFontSize", &Text::SetFontSize)
        .Operation("SetBold", &Text::SetBold);
}
