#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

// Keeps a canvas laid out for the portrait reference screen bound to the main camera, which a
// scene may create after the canvas.
class CanvasPortraitGame : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    // The authoring set-up: a camera-drawn canvas scaled from 1242 x 2208 with Expand. Run by
    // tools when the component is added, never during play.
    void Reset();

    void OnEnable() override;
    void Start() override;

private:
    void BindMainCamera();
    tarn::Routine BindAgainShortly();

    tarn::Ref<tarn::Canvas> canvas;
    tarn::Ref<tarn::CanvasScaler> canvasScaler;
};
