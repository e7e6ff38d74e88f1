// The scene action steps and the skeleton controller on the demo character and a small arm rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Action/ChangeSkinSkeletonAnim.h"
#include "Game/Action/ChangeStateSkeletonAnim.h"
#include "Game/Action/SkeletonAnimationController.h"
#include "Game/Action/TweeningObject.h"
#include "game/Game/SkeletonSceneSupport.h"
#include "engine/tween/TweenEngine.h"

namespace game_test {
namespace {

using Timeline::Origin;
using Timeline::TransformType;

class SceneActionStepTest : public SkeletonScene {};

// The offset skips the start of the tween, so what is left to run is duration minus offset. At 16
// frames a second that gives 2 - 0.5 = 1.5 s or 24 frames, and 2 - 0 = 2 s or 32 frames. With 2 -
// 2 = 0 s the tween still starts active and needs one frame to finish.
TEST_F(SceneActionStepTest, ATweenRunsForTheRestOfItsLengthAfterTheOffset) {
    struct Case {
        float duration, offset;
        int framesToEnd;  // frames of 1/16 s until the tween is over
    };
    for (const Case& c : {Case{2, 0.5f, 24}, Case{2, 0, 32}, Case{2, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.duration << " - " << c.offset);
        tarn::GameObject* box = runtime.CreateGameObject("Box");
        Timeline::TweeningObject step;
        step.controlObj = box;
        step.origin = Origin::Local;
        step.transformType = TransformType::Position;
        step.to = {4, 0, 0};
        step.duration = c.duration;
        step.offset = c.offset;
        EXPECT_FLOAT_EQ(step.Duration(), c.duration - c.offset);
        tarn::Tween tween = step.Action();
        ASSERT_TRUE(tween.IsActive());
        // Stopping one frame short shows that the tween doesn't end early. In the zero-length case
        // this steps no frames at all, so the next check sees the tween just as Action left it.
        Steps(c.framesToEnd - 1, 0.0625);
        EXPECT_TRUE(tween.IsActive());
        Steps(1, 0.0625);
        EXPECT_FALSE(tween.IsActive());
        // The offset shortens the time, not the distance: the box still ends on the full target.
        EXPECT_FLOAT_EQ(box->transform().localPosition().x, 4);
    }
}

TEST_F(SceneActionStepTest, EachTransformTypeDrivesItsOwnPropertyWithItsEase) {
    tarn::GameObject* parent = runtime.CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    tarn::GameObject* box = runtime.CreateGameObject("Box", &parent->transform());
    // Starts a step of 1 s and returns after 8 frames of 1/16 s, so the caller looks at the tween
    // halfway. The caller has to step 8 more frames before the next run, or two tweens would be
    // moving the same box.
    auto run = [&](TransformType type, Origin origin, tarn::Vector3 to, tarn::Ease ease) {
        Timeline::TweeningObject step;
        step.controlObj = box;
        step.transformType = type;
        step.origin = origin;
        step.to = to;
        step.duration = 1;
        step.ease = ease;
        tarn::Tween tween = step.Action();
        Steps(8, 0.0625);
        return tween;
    };
    // Halfway through a linear move the box is halfway; the default ease of scale is not linear.
    run(TransformType::Position, Origin::Local, {2, 0, 0}, tarn::Ease::Linear);
    // The parent stands at x 10, so a local x of 1 also shows that the target was taken relative
    // to the parent.
    EXPECT_NEAR(box->transform().localPosition().x, 1, 1e-4);
    Steps(8, 0.0625);
    run(TransformType::Scale, Origin::World, {3, 3, 3}, tarn::Ease::Linear);
    // The scale goes from 1 to 3, so halfway it is 1 + 2 x ease(0.5). The step asked for Linear,
    // which would give 2; the expected value uses the engine's default ease instead.
    float expected = 1 + 2 * tarn::Evaluate(tarn::TweenEngine::kDefaultEase, 0.5f);
    EXPECT_NEAR(box->transform().localScale().x, expected, 1e-4) << "scale ignores origin and ease";
    Steps(8, 0.0625);
    run(TransformType::Rotation, Origin::Local, {0, 0, 90}, tarn::Ease::Linear);
    Steps(8, 0.0625);
    EXPECT_NEAR(box->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(run(TransformType::Position, Origin::World, {5, 5, 0}, tarn::Ease::Linear).IsActive())
        << "world-space moves start nothing";
    // The box still has the x of 2 it reached in the first run, so the world-space step moved it
    // neither at once nor over the 8 frames.
    EXPECT_NEAR(box->transform().localPosition().x, 2, 1e-4);
}

TEST_F(SceneActionStepTest, ChangingStateStartsTheAnimationAtOffsetPlusTrackTime) {
    tarn::SkeletonAnimation* skeleton = World(arm);
    Timeline::ChangeStateSkeletonAnim step;
    step.skeletonAnimation = skeleton;
    step.animationIndex = 0;
    step.offset = 0.3f;
    step.trackTime = 0.2f;
    step.timeScale = 2;
    step.unscaledTime = true;
    step.loop = true;
    step.Action();
    tarn::TrackEntryHandle entry = skeleton->AnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetAnimation().Name(), "swing");
    // Offset 0.3 and track time 0.2 are added to give the starting point of 0.5 s.
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.5f);
    EXPECT_TRUE(entry->Loop());
    EXPECT_FLOAT_EQ(skeleton->timeScale(), 2);
    EXPECT_TRUE(skeleton->unscaledTime());
    // Real time at double speed, also with the game paused: 0.5 s + 2 x 0.25 s = 1 s, halfway.
    runtime.SetTimeScale(0);
    Steps(4, 0.0625);
    // The swing turns the arm from 0 to 90 degrees over 2 s, so 1 s into it the arm stands at 45.
    EXPECT_NEAR(ArmRotation(*skeleton), 45, 1e-3);

    step.animationIndex = 1;
    step.offset = step.trackTime = 0;
    step.Action();
    EXPECT_EQ(skeleton->CurrentAnimationName(), "nod") << "the second step replaces the first";
}

TEST_F(SceneActionStepTest, ChangingStateNeedsAnInitialisedSkeleton) {
    // The component gets no data asset and no Initialize call, so it has no animation state. The
    // step then has to leave the component as it was: its time scale stays at 1 although the step
    // asks for 3.
    tarn::SkeletonAnimation* skeleton = runtime.CreateGameObject("Bare")->AddComponent<tarn::SkeletonAnimation>();
    Timeline::ChangeStateSkeletonAnim step;
    step.skeletonAnimation = skeleton;
    step.timeScale = 3;
    step.Action();
    EXPECT_FLOAT_EQ(skeleton->timeScale(), 1);
    EXPECT_EQ(skeleton->AnimationState(), nullptr);

    Timeline::ChangeStateSkeletonAnim names;
    // AnimationNames returns the names and also fills animDurations, index for index. Without a
    // skeleton it returns the single entry "None" with a duration of 0 and leaves the
    // animationNames field empty; with one, that field receives the same list as the return value.
    EXPECT_EQ(names.AnimationNames(), std::vector<std::string>{"None"});
    EXPECT_EQ(names.animDurations, std::vector<float>{0});
    EXPECT_TRUE(names.animationNames.empty());
    names.skeletonAnimation = World(character);
    std::vector<std::string> found = names.AnimationNames();
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found[1], "walk");
    EXPECT_FLOAT_EQ(names.animDurations[1], 0.8f);
    EXPECT_EQ(names.animationNames, found);
}

TEST_F(SceneActionStepTest, ChangingSkinRebuildsTheSkeletonWithIt) {
    tarn::SkeletonAnimation* skeleton = World(character, "Kid", "idle", true);
    Timeline::ChangeSkinSkeletonAnim step;
    step.skeletonAnimation = skeleton;
    step.skinName = "skin_b";
    step.Action();
    EXPECT_EQ(skeleton->initialSkinName(), "skin_b");
    EXPECT_EQ(skeleton->Skeleton()->CurrentSkin().Name(), "skin_b");
    // The skin's name alone would not show that the slots were refilled, so the image behind the
    // torso slot is checked as well.
    const tarn::RegionAttachment* torso = skeleton->Skeleton()->FindSlot("torso")->attachment;
    ASSERT_TRUE(torso);
    EXPECT_NE(torso->image.find("skin_b"), std::string::npos) << torso->image;
}

TEST_F(SceneActionStepTest, TheControllerPlaysByIndexAndSaysWhichStateItUsed) {
    tarn::SkeletonAnimation* skeleton = World(character);
    auto* controller = skeleton->gameObject().AddComponent<SkeletonAnimationController>();
    // Emptying the log first makes sure that the message found below comes from this PlayAnim
    // call.
    tarn::Log::ClearEntries();
    // PlayAnim returns the length of the animation it started, here 1.6 s for index 2. Without a
    // second argument the animation plays once.
    EXPECT_FLOAT_EQ(controller->PlayAnim(2), 1.6f);
    tarn::TrackEntryHandle entry = skeleton->AnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetAnimation().Name(), "talk");
    EXPECT_FALSE(entry->Loop());
    EXPECT_TRUE(tarn::Log::Contains("Skeleton anim Animation State"));

    EXPECT_FLOAT_EQ(controller->PlayAnim(1, true), 0.8f);
    EXPECT_TRUE(skeleton->AnimationState()->GetCurrent(0)->Loop());
    controller->EnableOnInspector();
    ASSERT_EQ(controller->animationNames.size(), 8u);
    // Index 7 waits behind the looping walk. One loop takes 0.8 s and 60 frames make 1 s, so by
    // then the walk has reached the end of a loop and "wave" has taken over.
    controller->AddAnim(7, 0, false);
    Steps(60);
    EXPECT_EQ(skeleton->CurrentAnimationName(), "wave") << "queued after the walk's loop";

    // The same controller class also drives a skeleton in the UI. The log text differs between the
    // two kinds, which is how the test tells which one was found.
    tarn::SkeletonGraphic* ui = Ui(arm);
    auto* uiController = ui->gameObject().AddComponent<SkeletonAnimationController>();
    tarn::Log::ClearEntries();
    EXPECT_FLOAT_EQ(uiController->PlayAnim(1), 1.25f);
    EXPECT_TRUE(tarn::Log::Contains("Skeleton Graphic Animation State"));

    // With neither kind of skeleton on its object, the controller offers "None" as its only name,
    // and PlayAnim returns 0 and logs the reason instead of failing.
    auto* none = runtime.CreateGameObject("Nothing")->AddComponent<SkeletonAnimationController>();
    none->GetAnimNames();
    EXPECT_EQ(none->animationNames, std::vector<std::string>{"None"});
    tarn::Log::ClearEntries();
    EXPECT_FLOAT_EQ(none->PlayAnim(0), 0);
    EXPECT_TRUE(tarn::Log::Contains("Animation State Is Null"));
}

}  // namespace
}  // namespace game_test
