/*
 * Checks how a camera follows a target it learns about through an event channel. Sender and camera
 * sit on the same object and share one channel; a test fills the sender's record, sends it and
 * steps frames while watching the camera's position, smoothing time and velocity. The camera keeps
 * a pointer to the sender's record, not a copy, so later edits to that record take effect without
 * sending again. The last tests cover ways to end or restore the following: a destroyed target,
 * the return home and a situation's snapshot.
 */
#include <gtest/gtest.h>

#include "Game/Action/RestoreSituation.h"
#include "Game/Camera/CameraFollowTarget.h"
#include "Game/Camera/CameraSendFollowTargetData.h"
#include "game/GameContentFixture.h"

namespace game_test {
namespace {

// A camera following what a sender on the same channel names, authored as content.
class CameraFollowTargetTest : public GameContentFixture {
protected:
    void SetUp() override {
        // The channel is written before Spawn because both components refer to it by its path.
        WriteChannel("Events/CameraTarget");
        tarn::GameObject* root =
            Spawn(json::array({{{"type", "CameraFollowTarget"},
                                {"fields", {{"_onCameraTargetEvent", {{"asset", "Events/CameraTarget"}}}}}},
                               {{"type", "CameraSendFollowTargetData"},
                                {"fields", {{"_onCameraTargetEvent", {{"asset", "Events/CameraTarget"}}},
                                            {"_data", {{"onlyUsedOffsetY", true}, {"offset", {0, 2, 0}}}}}}}}));
        ASSERT_TRUE(root);
        root->transform().SetPosition({0, 0, -10});
        camera = root->GetComponent<CameraFollowTarget>();
        sender = root->GetComponent<CameraSendFollowTargetData>();
        target = runtime.CreateGameObject("Target");
    }

    // Changes the sender's one record in place and sends it again, so two calls in a test hand the
    // camera the same object with new contents.
    void Follow(tarn::Vector3 at, float smoothTimeMax = 0.1f) {
        target->transform().SetPosition(at);
        sender->data().target = &target->transform();
        sender->data().smoothTimeMax = smoothTimeMax;
        sender->OnSendData();
    }
    tarn::Vector3 Eye() const { return camera->transform().position(); }

    CameraFollowTarget* camera = nullptr;
    CameraSendFollowTargetData* sender = nullptr;
    tarn::GameObject* target = nullptr;
};

TEST_F(CameraFollowTargetTest, SmoothingTimeShrinksWhileFarAndGrowsWhileNear) {
    Follow({20, 0, 0}, 0.5f);
    ASSERT_EQ(camera->data(), &sender->data());
    EXPECT_FLOAT_EQ(camera->smoothTime(), 0.5f);
    float before = camera->smoothTime();
    float lastStep = 0, lastX = Eye().x;
    // The distance includes depth. The camera stays at z -10, so a target at z 0 is never less
    // than 10 away however well the x values match. The frame limit of 10 keeps the loop short in
    // that case.
    for (int i = 0; i < 10 && tarn::Vector3::Distance(Eye(), target->transform().position()) > 10; ++i) {
        Steps(1);
        // While the target is far, each frame takes its own length off the smoothing time, with 0
        // as the floor. Ten frames bring 0.5 down to about 0.33.
        EXPECT_NEAR(camera->smoothTime(), std::max(before - 1 / 60.0f, 0.0f), 1e-5);
        before = camera->smoothTime();
        EXPECT_GE(Eye().x - lastX, lastStep) << "closing in faster and faster";
        lastStep = Eye().x - lastX;
        lastX = Eye().x;
    }
    Steps(120);
    EXPECT_GE(camera->smoothTime(), 0);

    // Near the target the smoothing time grows back by the frame time, but never past the record's
    // maximum: a camera that stays near does not lag more and more.
    target->transform().SetPosition(Eye() + tarn::Vector3{0.5f, 0, 5});
    // The target now stands only 5 in front of the camera and 0.5 to the side, about 5.02 away,
    // which counts as near.
    const float start = camera->smoothTime();
    Steps(6);
    // Six frames last 0.1 s, so the smoothing time grows by 0.1 unless the maximum of 0.5 stops it
    // first.
    EXPECT_NEAR(camera->smoothTime(), std::min(start + 0.1f, 0.5f), 1e-4);
    Steps(180);
    EXPECT_FLOAT_EQ(camera->smoothTime(), 0.5f);
}

TEST_F(CameraFollowTargetTest, TheCameraFollowsXAndKeepsTheOffsetHeightAndDepth) {
    Follow({4, 7, 0});
    target->transform().SetRotation(tarn::Quaternion::Euler(0, 0, 15));
    Steps(120);
    EXPECT_NEAR(Eye().x, 4, 0.05);
    // The target's height of 7 is left out and only the offset of 2 counts.
    EXPECT_NEAR(Eye().y, 2, 0.05) << "onlyUsedOffsetY ignores the target's height";
    EXPECT_FLOAT_EQ(Eye().z, -10);
    // The camera also takes over the target's turn around z.
    EXPECT_NEAR(camera->transform().eulerAngles().z, 15, 1e-3);

    sender->data().onlyUsedOffsetY = false;  // seen through the reference
    Steps(240);
    // With the flag off, height and offset are added: 7 + 2 = 9.
    EXPECT_NEAR(Eye().y, 9, 0.05);
}

TEST_F(CameraFollowTargetTest, ANewRecordDropsTheVelocityAndPausedTimeFreezes) {
    Follow({6, 0, 0}, 1);
    Steps(5);
    EXPECT_GT(camera->currentVelocity().x, 0);
    // Although the camera already holds this very record, sending it again still clears the
    // velocity.
    Follow({-6, 0, 0}, 1);
    EXPECT_EQ(camera->currentVelocity(), tarn::Vector3{});
    Steps(1);
    // Had the old speed to the right been kept, the camera would have drifted on before turning.
    // One frame is enough to see it move left.
    EXPECT_LT(camera->currentVelocity().x, 0);

    tarn::Vector3 held = Eye();
    float smoothing = camera->smoothTime();
    runtime.SetTimeScale(0);
    Steps(30);
    EXPECT_EQ(Eye(), held);
    EXPECT_FLOAT_EQ(camera->smoothTime(), smoothing);
}

TEST_F(CameraFollowTargetTest, OtherPayloadsAndMissingTargetsLeaveTheCameraAlone) {
    // A boolean is not a follow record, so the camera ignores it. The record sent next is valid
    // but names no target yet, and that must not move the camera either.
    camera->CameraTargetListener(Tarn_GameEvent::GameEventPayload::Box(true));
    EXPECT_EQ(camera->data(), nullptr);
    sender->OnSendData();
    Steps(10);
    EXPECT_EQ(Eye(), (tarn::Vector3{0, 0, -10}));

    Follow({5, 0, 0});
    Steps(10);
    tarn::Vector3 held = Eye();
    runtime.Destroy(target);
    Steps(10);
    EXPECT_EQ(Eye(), held) << "a destroyed target stops the camera where it is";
}

TEST_F(CameraFollowTargetTest, ANewStageBringsTheCameraHomeFollowingNothing) {
    // One frame passes while the camera still stands where SetUp put it. That place is the home
    // the test expects it to return to.
    Steps(1);
    Follow({8, 3, 0});
    Steps(60);
    ASSERT_GT(Eye().x, 4);
    camera->ReturnHome();
    EXPECT_EQ(camera->data(), nullptr);
    EXPECT_EQ(Eye(), (tarn::Vector3{0, 0, -10}));
    Steps(10);
    EXPECT_EQ(Eye(), (tarn::Vector3{0, 0, -10})) << "and stays there";
}

// A second chance on a wide scene: the snapshot taken at the buttons puts the camera back where the
// player saw it and has it follow the same target again, whatever the outcome did in between.
TEST_F(CameraFollowTargetTest, ASnapshotPutsTheCameraBackOnItsTarget) {
    // The situation is only given the target's transform, so the camera has to be found some other
    // way; the tag marks this one as the main camera.
    camera->gameObject().SetTag("MainCamera");
    Steps(1);
    Follow({6, 0, 0});
    Steps(90);
    Timeline::RestoreSituation situation;
    situation.restoreTransformInfors.emplace_back();
    situation.restoreTransformInfors[0].saveInfoTransform = &target->transform();
    situation.SaveInfor(0, 0);
    const tarn::Vector3 seen = Eye();

    // Target, following and camera position are all changed here, so the checks after Restore
    // can't pass by leftovers from before the snapshot.
    target->transform().SetPosition({-9, 0, 0});
    camera->StopFollowing();
    camera->transform().SetPosition({-20, 0, -10});
    situation.Restore();
    EXPECT_EQ(Eye(), seen);
    EXPECT_EQ(camera->data(), &sender->data());
    EXPECT_EQ(camera->currentVelocity(), tarn::Vector3{});
    Steps(60);
    // The target was restored to x 6 as well. Had it stayed at -9, the camera would have left for
    // the other side within these 60 frames.
    EXPECT_NEAR(Eye().x, 6, 0.5) << "following the restored target";
}

}  // namespace
}  // namespace game_test
