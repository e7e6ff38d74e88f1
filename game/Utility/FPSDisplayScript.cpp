/*
 * Measures frames against the level clock: Start opens a window, Update counts and closes windows,
 * and OnGUI draws the last closed count.
 */
#include "Utility/FPSDisplayScript.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/ui/Gui.h"

float FPSDisplayScript::Now() const { return static_cast<float>(time().timeSinceLevelLoad); }

void FPSDisplayScript::Start() { timeA = Now(); }

void FPSDisplayScript::Update() {
    // The current frame is counted before the test, so the frame that closes a window belongs to
    // it.
    const int count = fps + 1;
    const float now = Now();
    if (now - timeA > 1.0f) {
        lastFPS = count;
        timeA = now;
        fps = 0;
    } else {
        fps = count;
    }
}

void FPSDisplayScript::OnGUI() {
    const float height = static_cast<float>(tarn::Screen::Of(runtime()).height());
    // The top edge follows the screen height: 1080 / 1.08 puts it at 1000.
    tarn::Gui::Label(runtime(), tarn::Rect{100, height / 1.08f, 60, 60}, std::to_string(lastFPS), textStyle);
}

TARN_REFLECT(FPSDisplayScript, "FPSDisplayScript") {
    type.Field("fps", &FPSDisplayScript::fps)
        .Field("lastFPS", &FPSDisplayScript::lastFPS)
        .Field("textStyle", &FPSDisplayScript::textStyle);
}
