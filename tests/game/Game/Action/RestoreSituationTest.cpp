/*
 * Tests capturing the state of chosen objects and putting it back later. SaveInfor fills the
 * entries already listed on a RestoreSituation with placement, visibility and animation state, and
 * Restore writes them back to the same objects, so the entries must be listed before saving and
 * their objects must outlive them. Saving may also add one empty entry and note how long a camera
 * tween still has to run. The end time of that tween is static and shared by all situations, which
 * is why the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "Game/Action/RestoreSituation.h"
#include "game/Game/SkeletonSceneSupport.h"

namespace game_test {
namespace {

using Timeline::RestoreSituation;

class RestoreSituationTest : public SkeletonScene {
protected:
    void TearDown() override {
        // A tween end time left by one test would otherwise alter the duration captured by the
        // next.
        RestoreSituation::CameraTweeningInforStatic() = {};
        SkeletonScene::TearDown();
    }

    static RestoreSituation::RestoreTransformInfor Entry(tarn::GameObject* object) {
        RestoreSituation::RestoreTransformInfor entry;
        // Stores the address of the transform, not a copy; the values themselves are read when
        // SaveInfor runs.
        entry.saveInfoTransform = &object->transform();
        return entry;
    }
};

TEST_F(RestoreSituationTest, PlacementAndVisibilityComeBack) {
    tarn::GameObject* box = runtime.CreateGameObject("Box");
    box->transform().SetLocalPosition({1, 2, 0});
    box->transform().SetLocalEulerAngles({0, 0, 30});
    box->transform().SetLocalScale({2, 2, 1});
    RestoreSituation situation;
    situation.restoreTransformInfors.push_back(Entry(box));
    situation.SaveInfor(3, 0.25f);
    EXPECT_TRUE(situation.saved);
    EXPECT_EQ(situation.eventIndex, 3);
    EXPECT_FLOAT_EQ(situation.offset, 0.25f);

    // Position, rotation, scale and visibility are all changed, so each check below fails if
    // Restore leaves its part out.
    box->transform().SetLocalPosition({5, 5, 5});
    box->transform().SetLocalEulerAngles({0, 0, 0});
    box->transform().SetLocalScale({1, 1, 1});
    box->SetActive(false);
    situation.Restore();
    EXPECT_EQ(box->transform().localPosition(), (tarn::Vector3{1, 2, 0}));
    EXPECT_NEAR(box->transform().localEulerAngles().z, 30, 1e-3);
    EXPECT_EQ(box->transform().localScale(), (tarn::Vector3{2, 2, 1}));
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(RestoreSituationTest, AnEmptyEntryIsAddedOnceUnlessTheCameraOrAGapIsListed) {
    tarn::GameObject* box = runtime.CreateGameObject("Box");
    tarn::GameObject* camera = runtime.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    struct Case {
        const char* name;
        std::vector<tarn::GameObject*> objects;  // null: an entry without a transform
        std::size_t after;
    };
    // One plain object grows to two entries on the first save, and the second save finds the empty
    // entry and adds no more. The other two cases start with two entries and stay there.
    for (const Case& c : {Case{"plain objects", {box}, 2}, Case{"the main camera", {box, camera}, 2},
                          Case{"an entry without transform", {box, nullptr}, 2}}) {
        SCOPED_TRACE(c.name);
        RestoreSituation situation;
        for (tarn::GameObject* object : c.objects)
            situation.restoreTransformInfors.push_back(object ? Entry(object) : RestoreSituation::RestoreTransformInfor{});
        situation.SaveInfor(0, 0);
        situation.SaveInfor(1, 0);
        EXPECT_EQ(situation.restoreTransformInfors.size(), c.after);
        // The last entry has to be the empty one just in the case that starts with a single
        // object; with two objects listed the condition holds by itself.
        EXPECT_FALSE(situation.restoreTransformInfors.back().saveInfoTransform && c.objects.size() == 1);
        EXPECT_NO_FATAL_FAILURE(situation.Restore());
    }
}

TEST_F(RestoreSituationTest, ASkeletonPlaysAgainFromWhereItWasCaptured) {
    tarn::SkeletonAnimation* kid = World(character, "Kid", "idle", true);
    Steps(48, 1 / 60.0);  // 0.8 s into the looping idle
    RestoreSituation situation;
    situation.restoreSkeletonAnimInfors.emplace_back();
    situation.restoreSkeletonAnimInfors[0].skeletonAnimation = kid;
    situation.SaveInfor(0, 0);
    const auto& captured = situation.restoreSkeletonAnimInfors[0];
    EXPECT_EQ(captured.animationStateName, "idle");
    EXPECT_NEAR(captured.animationTrackTime, 0.8f, 1e-4);
    EXPECT_TRUE(captured.loop);

    // Replaces the idle with a clip that does not loop, so the name, the time and the loop flag
    // all differ from the capture when Restore runs.
    kid->AnimationState()->SetAnimation(0, "wave", false);
    Steps(30);
    tarn::Log::ClearEntries();
    situation.Restore();
    tarn::TrackEntryHandle entry = kid->AnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetAnimation().Name(), "idle");
    EXPECT_NEAR(entry->TrackTime(), 0.8f, 1e-4);
    EXPECT_TRUE(entry->Loop());
    EXPECT_FALSE(tarn::Log::Contains("Restore Error"));
    // Three more seconds take the track from 0.8 s to about 3.8 s, beyond the end of the clip, so
    // a restore that lost the loop flag would be noticed.
    Steps(180);
    EXPECT_EQ(kid->CurrentAnimationName(), "idle") << "still looping past the idle's 3.2 s";
}

TEST_F(RestoreSituationTest, ASkinPutOnAfterTheCaptureComesOff) {
    tarn::SkeletonAnimation* kid = World(character, "Kid", "idle", true);
    Steps(1);
    RestoreSituation situation;
    situation.restoreSkeletonAnimInfors.emplace_back();
    situation.restoreSkeletonAnimInfors[0].skeletonAnimation = kid;
    situation.SaveInfor(0, 0);

    kid->SetInitialSkinName("coat");
    // Rebuilds the skeleton with the coat on. Restore then has to undo the skin and still bring
    // the captured animation back.
    kid->Initialize(true);
    situation.Restore();
    EXPECT_EQ(kid->initialSkinName(), "");
    EXPECT_EQ(kid->CurrentAnimationName(), "idle");
}

TEST_F(RestoreSituationTest, SkeletonFaultsAreWarnedAndSkipped) {
    // This skeleton is given no data and so has no animation state to read. The save warns and
    // leaves the entry as it was, which the preset name makes visible.
    tarn::SkeletonAnimation* bare = runtime.CreateGameObject("Bare")->AddComponent<tarn::SkeletonAnimation>();
    RestoreSituation situation;
    situation.restoreSkeletonAnimInfors.emplace_back();
    situation.restoreSkeletonAnimInfors[0].skeletonAnimation = bare;
    situation.restoreSkeletonAnimInfors[0].animationStateName = "kept";
    situation.SaveInfor(0, 0);
    EXPECT_TRUE(tarn::Log::Contains("Skeleton state is null"));
    EXPECT_EQ(situation.restoreSkeletonAnimInfors[0].animationStateName, "kept");

    tarn::SkeletonAnimation* kid = World(character, "Kid", "idle", true);
    situation.restoreSkeletonAnimInfors[0].skeletonAnimation = kid;
    // The name is set by hand and not saved again, so Restore meets an animation the skeleton does
    // not have. It warns, and the skeleton is left playing its starting idle.
    situation.restoreSkeletonAnimInfors[0].animationStateName = "fly";
    tarn::Log::ClearEntries();
    situation.Restore();
    EXPECT_TRUE(tarn::Log::Contains("Restore Error - Anim name: fly"));
    EXPECT_EQ(kid->CurrentAnimationName(), "idle") << "as its re-initialisation left it";
}

TEST_F(RestoreSituationTest, ACameraTweenStillRunningIsRecorded) {
    tarn::GameObject* box = runtime.CreateGameObject("Box");
    Steps(60);  // game time 1 s
    RestoreSituation situation;
    situation.restoreTransformInfors.push_back(Entry(box));
    RestoreSituation::CameraTweeningInforStatic().cameraTweeningEndTime = 3;
    situation.SaveInfor(0, 0);
    // The recorded duration is the time left, not the full length of the tween: an end at 3 s
    // minus the current 1 s gives 2 s.
    EXPECT_NEAR(situation.cameraTweeningInforSeft.duration, 2, 1e-4);

    RestoreSituation past;
    past.restoreTransformInfors.push_back(Entry(box));
    past.cameraTweeningInforSeft.duration = 7;
    // This tween ended at 0.5 s, before the current 1 s, so there is no time left to record and
    // the 7 set beforehand survives the save.
    RestoreSituation::CameraTweeningInforStatic().cameraTweeningEndTime = 0.5f;
    past.SaveInfor(0, 0);
    EXPECT_FLOAT_EQ(past.cameraTweeningInforSeft.duration, 7);
}

}  // namespace
}  // namespace game_test
