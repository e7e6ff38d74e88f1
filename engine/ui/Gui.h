#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/ui/GuiStyle.h"

namespace tarn {

class RenderBackend;
class Runtime;

// The immediate-mode UI: components call Label from their OnGUI hook, in screen pixels with the
// origin at the top left. OnGUI runs after the frame is drawn, so the labels of one frame's pass
// are drawn over the UI and its overlays (ads) of the next frame (UiSystem::Draw); a pass replaces
// the one before it, and a frame without labels draws none.
class Gui {
public:
    explicit Gui(Runtime& runtime) : _runtime(runtime) {}
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // The runtime's GUI; installed on first use when there is none.
    static Gui& Of(Runtime& runtime);
    static void Label(Runtime& runtime, const Rect& rect, std::string_view text, const GuiStyle& style) {
        Of(runtime).AddLabel(rect, text, style);
    }

    struct LabelItem {
        Rect rect;
        std::string text;
        GuiStyle style;
    };

    void AddLabel(const Rect& rect, std::string_view text, const GuiStyle& style);
    // The labels the next drawing shows: inside a frame those of the previous frame's pass,
    // between frames those of the frame just stepped.
    const std::vector<LabelItem>& LabelsToDraw() const;
    // Inside the backend's frame.
    void Draw(RenderBackend& backend) const;

private:
    Runtime& _runtime;
    std::vector<LabelItem> _labels;
    long _passFrame = -1;
};

}  // namespace tarn
