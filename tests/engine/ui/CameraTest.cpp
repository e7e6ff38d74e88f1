/*
 * Checks the orthographic camera: conversion between screen pixels and world units, the choice of
 * the main camera, and the limit on visible width. Each test picks a device profile where screen
 * size matters, makes cameras through one helper and compares with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

class CameraTest : public UiFixture {
protected:
    // Tagged as the main camera unless told otherwise, so the lookup test passes another tag for
    // the camera that must be passed over.
    Camera* MakeCamera(const std::string& name, Vector3 position, const char* tag = "MainCamera") {
        GameObject* object = runtime.CreateGameObject(name);
        object->SetTag(tag);
        object->transform().SetPosition(position);
        return object->AddComponent<Camera>();
    }
};

struct ConversionCase {
    Vector3 screen;
    Vector3 world;
};

}  // namespace

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    UseProfile(DeviceProfile::Phone());
    Camera* camera = MakeCamera("Main Camera", {2, -1, -10});
    camera->SetOrthographicSize(6);
    // 12 units over 2400 pixels: 0.005 units per pixel; the centre of the screen is the camera's.
    const ConversionCase cases[] = {
        {{540, 1200, 10}, {2, -1, 0}},
        {{0, 0, 10}, {2 - 540 * 0.005f, -1 - 6, 0}},
        {{1080, 2400, 10}, {2 + 540 * 0.005f, -1 + 6, 0}},
        {{740, 1000, 4}, {2 + 1, -1 - 1, -6}},
    };
    for (const ConversionCase& c : cases) {
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-4f);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
    EXPECT_NEAR(camera->aspect(), 0.45f, 1e-6f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstActiveEnabledOneTaggedSo) {
    EXPECT_EQ(Camera::main(runtime), nullptr);
    MakeCamera("Untagged", {}, "Untagged");
    EXPECT_EQ(Camera::main(runtime), nullptr);
    Camera* first = MakeCamera("First", {});
    Camera* second = MakeCamera("Second", {});
    EXPECT_EQ(Camera::main(runtime), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(runtime), second);
    // Enabled again first, so that only the inactive object can be the reason the first camera is
    // passed over.
    first->SetEnabled(true);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(runtime), second);
}

TEST_F(CameraTest, ALargestVisibleWidthTrimsTheHeightOnWideScreensOnly) {
    struct Case {
        DeviceProfile profile;
        float halfHeight;
    };
    // A scene 10.8 units wide, made with a half height of 12 for a phone (0.45 wide for 1 high).
    for (const Case& c : {Case{DeviceProfile::Phone(), 12}, Case{DeviceProfile::Tablet(), 7.2f}}) {
        SCOPED_TRACE(c.profile.name);
        UseProfile(c.profile);
        Camera* camera = MakeCamera("Main Camera " + c.profile.name, {0, 0, -10});
        camera->SetOrthographicSize(12);
        camera->SetMaxVisibleWidth(10.8f);
        EXPECT_NEAR(camera->orthographicSize(), c.halfHeight, 1e-4f);
        // The camera stands at x = 0, so the right screen edge is at half the visible width, at
        // most 5.4.
        const float right = camera->ScreenToWorldPoint({static_cast<float>(c.profile.width), 0, 10}).x;
        EXPECT_LE(right, 5.4f + 1e-3f) << "never wider than the scene";
    }
}
