/*
 * Sets up a canvas to be drawn by the main camera and keeps that link fresh in play. The camera is
 * bound on enable and once more shortly after Start, and each binding asks for the main camera
 * anew.
 */
#include "UI/Canvas/CanvasPortraitGame.h"

#include <string>

#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"

void CanvasPortraitGame::Reset() {
    canvas = GetComponent<tarn::Canvas>();
    if (!canvas) {
        GameLogger::LogError("CanvasPortraitGame: no Canvas on ", {std::string_view(gameObject().name())});
        return;
    }
    // The layer name is read before the render mode and camera change and written back last, so
    // the canvas ends on the layer it began with.
    const std::string sortingLayer = canvas->sortingLayerName();
    canvas->SetRenderMode(tarn::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(tarn::Camera::main(runtime()));
    canvasScaler = GetComponent<tarn::CanvasScaler>();
    if (canvasScaler) {
        canvasScaler->SetUiScaleMode(tarn::CanvasScaleMode::ScaleWithScreenSize);
        canvasScaler->SetReferenceResolution({1242, 2208});
        canvasScaler->SetScreenMatchMode(tarn::ScreenMatchMode::Expand);
    }
    canvas->SetSortingLayerName(sortingLayer);
}

void CanvasPortraitGame::OnEnable() { BindMainCamera(); }

void CanvasPortraitGame::Start() { StartRoutine(BindAgainShortly()); }

void CanvasPortraitGame::BindMainCamera() {
    if (canvas) canvas->SetWorldCamera(tarn::Camera::main(runtime()));
}

tarn::Routine CanvasPortraitGame::BindAgainShortly() {
    // The short wait gives a main camera that appears after OnEnable the chance to be picked up.
    co_await tarn::WaitForSeconds{0.02};
    BindMainCamera();
}

TARN_REFLECT(CanvasPortraitGame, "CanvasPortraitGame") {
    type.Base<tarn::Component>()
        .Field("canvas", &CanvasPortraitGame::canvas)
        .Field("canvasScaler", &CanvasPortraitGame::canvasScaler);
}
