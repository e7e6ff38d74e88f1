#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GuiStyle.h"

// Counts frames in windows of a little over a second and shows the last finished window's count
// as an immediate-mode label near the bottom left; 0 until the first window has closed.
class FPSDisplayScript : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;
    void Update() override;
    void OnGUI() override;

    int fps = 0;
    int lastFPS = 0;
    tarn::GuiStyle textStyle;

private:
    float Now() const;

    float timeA = 0;
};
