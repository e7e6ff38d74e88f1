#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace tarn {

// A string drawn in its rectangle: font size in canvas units (scaled with the canvas like
// everything else), aligned to one of nine anchors, wrapped at spaces to the width unless wrap is
// off, bold or regular. A rotated text is laid out in its rectangle's bounding box, unrotated.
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

    void Draw(const GraphicDrawContext& context) override;

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _bold = false;
    bool _wrap = true;
    float _lineSpacing = 1;
};

}  // namespace tarn
