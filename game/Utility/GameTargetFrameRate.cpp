/*
 * Passes the authored frame rate to the application once, in Start; later field changes are not
 * sent from here.
 */
#include "Utility/GameTargetFrameRate.h"

#include "engine/device/Application.h"

void GameTargetFrameRate::Start() { tarn::Application::Of(runtime()).SetTargetFrameRate(_targetFrameRate); }

TARN_REFLECT(GameTargetFrameRate, "GameTargetFrameRate") {
    type.Field("_targetFrameRate", &GameTargetFrameRate::_targetFrameRate);
}
