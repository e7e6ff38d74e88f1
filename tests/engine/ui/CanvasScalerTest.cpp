/*
 * Checks how a canvas gets its scale and size from the screen. Some tests lay out a canvas under a
 * device profile, step a frame and measure the result, since the canvas takes up a new screen size
 * in the layout pass. Another asks the scaler directly for the factor in each mode, and the last
 * one places a canvas in front of a camera in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

class CanvasScalerTest : public UiFixture {};

struct ProfileCase {
    DeviceProfile profile;
    float scale;
    Vector2 canvasSize;
};

}  // namespace

// Reference 1242 x 2208 with Expand: scale = min(width / 1242, height / 2208), canvas = screen / scale.
TEST_F(CanvasScalerTest, ExpandKeepsTheReferenceVisibleOnEveryProfile) {
    // The phone is limited by width, 0.870 against 1.087 for height, so its canvas grows to 1242 x
    // 2760. The tablet is limited by height, 0.928 against 1.237, so its canvas grows to 1656 x
    // 2208.
    const ProfileCase cases[] = {
        {DeviceProfile::Reference(), 1.0f, {1242, 2208}},
        {DeviceProfile::Phone(), 1080.0f / 1242.0f, {1242, 2400 * 1242.0f / 1080.0f}},
        {DeviceProfile::Tablet(), 2048.0f / 2208.0f, {1536 * 2208.0f / 2048.0f, 2208}},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.profile.name);
        UseProfile(c.profile);
        GameObject* object = MakeCanvas(c.profile.name);
        Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        auto& rect = static_cast<RectTransform&>(object->transform());
        ExpectNear(rect.size(), c.canvasSize, 0.05f);
        EXPECT_GE(rect.size().x, 1242 - 0.01f);
        EXPECT_GE(rect.size().y, 2208 - 0.01f);
        // The canvas covers the screen exactly.
        auto corners = rect.worldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, in screen pixels.
        ExpectNear(corners[0].xy(), {0, 0}, 0.05f);
        ExpectNear(corners[2].xy(), {static_cast<float>(c.profile.width), static_cast<float>(c.profile.height)}, 0.05f);
        // Removes this profile's canvas so that it doesn't linger through the next one.
        runtime.Destroy(object);
    }
    // Checks the formulas in the table against plain numbers.
    EXPECT_NEAR(cases[1].canvasSize.y, 2760, 1e-2f);
    EXPECT_NEAR(cases[2].canvasSize.x, 1656, 1e-2f);
}

TEST_F(CanvasScalerTest, OtherModesFollowTheirRule) {
    GameObject* object = MakeCanvas();
    auto* scaler = object->GetComponent<CanvasScaler>();
    Vector2 phone{1080, 2400};
    // On this screen the width ratio is about 0.870 and the height ratio about 1.087, so each mode
    // below gives a different, recognisable factor.
    float rw = 1080 / 1242.0f, rh = 2400 / 2208.0f;
    scaler->SetScreenMatchMode(ScreenMatchMode::Shrink);
    // Shrink takes the larger of the two ratios, the opposite of Expand.
    EXPECT_NEAR(scaler->ScaleFactorFor(phone), rh, 1e-5f);
    scaler->SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetMatchWidthOrHeight(0);
    EXPECT_NEAR(scaler->ScaleFactorFor(phone), rw, 1e-5f);
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_NEAR(scaler->ScaleFactorFor(phone), rh, 1e-5f);
    scaler->SetMatchWidthOrHeight(0.5f);
    // Matching blends the ratios by powers, so a half is their geometric mean, about 0.972, and
    // not the average of about 0.978.
    EXPECT_NEAR(scaler->ScaleFactorFor(phone), std::sqrt(rw * rh), 1e-5f);
    scaler->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    // In this mode the screen size plays no part.
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor(phone), 2);
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({0, 0}), 1) << "a screen of no size gives no scale";
}

TEST_F(CanvasScalerTest, TheCanvasFollowsAScreenChangeInTheNextLayoutPass) {
    GameObject* object = MakeCanvas();
    RectTransform* stretched = MakeRect("Stretched", object->transform());
    // Anchored to both corners with no extra size, the rect takes exactly its parent's size and so
    // shows the canvas size after each pass.
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({0, 0});
    Step();
    ExpectNear(stretched->size(), {1242, 2208});
    UseProfile(DeviceProfile::Tablet());
    Step();
    ExpectNear(stretched->size(), {1656, 2208}, 0.05f);
}

TEST_F(CanvasScalerTest, ACameraCanvasSitsInFrontOfItsCameraInWorldUnits) {
    UseProfile(DeviceProfile::Phone());
    GameObject* eye = runtime.CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    eye->transform().SetPosition({3, 1, -10});
    GameObject* object = MakeCanvas();
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    // A rect of no size, anchored to the top right below, marks the canvas corner in world space.
    RectTransform* topRight = MakeRect("TopRight", object->transform(), {0, 0}, {0, 0});
    topRight->SetAnchorMin({1, 1});
    topRight->SetAnchorMax({1, 1});
    Step();
    // The camera shows 5 units up and down, 5 * 1080 / 2400 across: the canvas corner is the view's.
    ExpectNear(object->transform().position(), {3, 1, 90});
    ExpectNear(topRight->position(), {3 + 5 * 1080.0f / 2400.0f, 1 + 5, 90});
    ExpectNear(camera->WorldToScreenPoint(topRight->position()).xy(), {1080, 2400}, 0.05f);

    // Moving the camera must carry the canvas along in the next pass, with its corner at (2.25, 5)
    // from the new centre.
    eye->transform().SetPosition({0, 0, -10});
    Step();
    ExpectNear(topRight->position(), {5 * 1080.0f / 2400.0f, 5, 90});
}
