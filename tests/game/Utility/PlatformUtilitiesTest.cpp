/*
 * Exercises small components that pass requests to the application or act on their object every
 * frame. Each test spawns them from authored JSON, steps the runtime or calls the method a button
 * would call, then reads the outcome from the Application, the transform or the target's active
 * flag. Application and Input are looked up through the runtime, so a test and the components it
 * spawned see the same state.
 */
#include <string>

#include "game/GameContentFixture.h"
#include "TrackingIOS/IOSTrackingTransparency.h"
#include "Utility/GameTargetFrameRate.h"
#include "Utility/OpenURL.h"
#include "Utility/RotateLoop.h"
#include "Utility/ToggleActiveOnKey.h"
#include "Utility/UserAgreement/OpenLink.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"

namespace game_test {
namespace {

using json = nlohmann::json;

class PlatformUtilitiesTest : public GameContentFixture {};

TEST_F(PlatformUtilitiesTest, FrameRateCapIsAskedOfTheAppWhenStarted) {
    tarn::Application& application = tarn::Application::Of(runtime);
    // Start from a value neither component asks for, so that a change can be seen.
    application.SetTargetFrameRate(-1);
    Spawn(json::array({{{"type", "GameTargetFrameRate"}}}));
    // Spawning alone asks for nothing; the request comes with the first step.
    EXPECT_EQ(application.targetFrameRate(), -1);
    runtime.Step(1 / 60.0);
    EXPECT_EQ(application.targetFrameRate(), 60);
    // The later component replaces the cap of 60 set by the earlier one.
    Spawn(json::array({{{"type", "GameTargetFrameRate"}, {"fields", {{"_targetFrameRate", 30}}}}}));
    runtime.Step(1 / 60.0);
    EXPECT_EQ(application.targetFrameRate(), 30);
}

TEST_F(PlatformUtilitiesTest, LinkOpenersHandTheirAddressToTheApplication) {
    tarn::GameObject* root = Spawn(json::array({{{"type", "OpenURL"}, {"fields", {{"_url", "https://tarn.example/terms"}}}},
                                                {{"type", "OpenLink"}, {"fields", {{"url", "file:///etc/passwd"}}}},
                                                {{"type", "IOSTrackingTransparency"}}}));
    root->GetComponent<OpenURL>()->OnOpenURL();
    root->GetComponent<OpenLink>()->OnOpenLink();
    root->GetComponent<IOSTrackingTransparency>()->OpenTrackingTransparency();
    const auto& requests = tarn::Application::Of(runtime).urlRequests();
    // Three calls leave two requests: the tracking component adds none here.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "https://tarn.example/terms");
    EXPECT_TRUE(requests[0].accepted);
    EXPECT_EQ(requests[1].url, "file:///etc/passwd");
    // A file address is still recorded, but marked as not accepted.
    EXPECT_FALSE(requests[1].accepted);
}

TEST_F(PlatformUtilitiesTest, RotateLoopTurnsPerFrameOnlyWhileEnabled) {
    tarn::GameObject* root = Spawn(json::array({{{"type", "RotateLoop"}, {"fields", {{"_value", {0, 0, 2}}}}}}));
    for (int i = 0; i < 10; ++i) runtime.Step(1 / 30.0);
    // The value is degrees per frame, not per second: 10 frames of 2 degrees make 20, whatever the
    // step length.
    EXPECT_NEAR(root->transform().localEulerAngles().z, 20, 1e-3);
    root->GetComponent<RotateLoop>()->SetEnabled(false);
    for (int i = 0; i < 10; ++i) runtime.Step(1 / 30.0);
    EXPECT_NEAR(root->transform().localEulerAngles().z, 20, 1e-3);
}

TEST_F(PlatformUtilitiesTest, F3ShowsAndHidesTheTarget) {
    // The key listener sits on the parent and the target is its inactive child, so hiding the
    // target does not stop the listener.
    Write("Prefab/Counter.json",
          json{{"kind", "template"},
               {"root",
                {{"name", "Overlay"},
                 {"components", {{{"type", "ToggleActiveOnKey"}, {"fields", {{"_key", "F3"}, {"_target", {{"object", "Overlay/FPS"}}}}}}}},
                 {"children", {{{"name", "FPS"}, {"active", false}}}}}}});
    tarn::GameObject* overlay = runtime.Instantiate(*Library().LoadTemplate("Prefab/Counter"));
    ASSERT_TRUE(Library().errors().empty()) << Library().errors().front().ToString();
    tarn::GameObject& counter = overlay->transform().GetChild(0)->gameObject();
    tarn::Input& input = tarn::Input::Of(runtime);
    runtime.Step(1 / 60.0);
    EXPECT_FALSE(counter.activeSelf());
    // Another key must leave the target as it is.
    input.QueueKeyDown(tarn::Key::Back);
    runtime.Step(1 / 60.0);
    EXPECT_FALSE(counter.activeSelf());
    input.QueueKeyDown(tarn::Key::F3);
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(counter.activeSelf());
    // A frame without a new key press must not toggle again.
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(counter.activeSelf());
    input.QueueKeyDown(tarn::Key::F3);
    runtime.Step(1 / 60.0);
    EXPECT_FALSE(counter.activeSelf());
}

}  // namespace
}  // namespace game_test
