#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace tarn::test {

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A runtime with a screen of the chosen profile and a root canvas scaled for the 1242 x 2208
// reference with Expand, as the game sets it up.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Log::ClearEntries();
        UseProfile(DeviceProfile::Reference());
    }
    void TearDown() override { Log::SetStderrEnabled(true); }

    void UseProfile(const DeviceProfile& profile) { Screen::Of(runtime).SetProfile(profile); }

    GameObject* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* object = runtime.CreateGameObject(name, nullptr, std::make_unique<RectTransform>());
        object->AddComponent<CanvasScaler>();
        canvas = object->AddComponent<Canvas>();
        return object;
    }

    // A UI object under `parent` with its anchors and pivot at the centre, at `position`, of `size`.
    RectTransform* MakeRect(const std::string& name, Transform& parent, Vector2 position = {}, Vector2 size = {100, 100}) {
        GameObject* object = runtime.CreateGameObject(name, &parent, std::make_unique<RectTransform>());
        auto* rect = static_cast<RectTransform*>(&object->transform());
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }

    // A raycast-target plain image.
    UiImage* MakeImage(const std::string& name, Transform& parent, Vector2 position = {}, Vector2 size = {100, 100}) {
        return MakeRect(name, parent, position, size)->gameObject().AddComponent<UiImage>();
    }

    Button* MakeButton(const std::string& name, Transform& parent, Vector2 position = {}, Vector2 size = {100, 100}) {
        GameObject& object = MakeImage(name, parent, position, size)->gameObject();
        return object.AddComponent<Button>();
    }

    // The screen point (pixels, y up) of a canvas position, for a canvas centred on the screen.
    Vector2 ScreenPointOf(Vector2 canvasPosition) {
        Vector2 screen = Screen::Of(runtime).size();
        return screen / 2 + canvasPosition * canvas->scaleFactor();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(1.0 / 60.0);
    }

    Runtime runtime;
    Canvas* canvas = nullptr;
};

}  // namespace tarn::test
