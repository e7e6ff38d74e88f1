/*
 * Passes each size change of the rectangle on to the calls in onDimensionsChangeExtended, after an
 * optional log line with the object's name and positions.
 */
#include "UI/Display_Resolution/RectTransformChangedListener.h"

#include <string>

#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"

namespace Tarn_UI_Display {

namespace {
// std::to_string prints six decimals, so 1.5 reads 1.500000 in the log.
std::string Format(tarn::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
std::string Format(tarn::Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
}  // namespace

void RectTransformChangedListener::OnRectTransformDimensionsChange() {
    // The cast gives null when the transform is not a RectTransform; the log line is then skipped.
    if (!myRect) myRect = dynamic_cast<tarn::RectTransform*>(&transform());
    if (displayLogger && myRect) {
        // The views passed to the log do not own their text, so these strings must live until that
        // call returns.
        const std::string position = Format(transform().position());
        const std::string anchored = Format(myRect->anchoredPosition());
        GameLogger::LogColor("On Rect Transform Dimensions Change : ", ColorLogger::Green00e673,
                             {std::string_view(gameObject().name()), "--", std::string_view(position), "---",
                              std::string_view(anchored)});
    }
    // Runs outside the test above, so the calls do not depend on the logging flag or on myRect.
    onDimensionsChangeExtended.Invoke();
}

}  // namespace Tarn_UI_Display

TARN_REFLECT(Tarn_UI_Display::RectTransformChangedListener, "RectTransformChangedListener") {
    using Tarn_UI_Display::RectTransformChangedListener;
    type.Base<tarn::Component>()
        .Field("displayLogger", &RectTransformChangedListener::displayLogger)
        .Field("onDimensionsChangeExtended", &RectTransformChangedListener::onDimensionsChangeExtended)
        .Field("myRect", &RectTransformChangedListener::myRect);
}
