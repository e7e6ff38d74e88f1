/*
 * Checks objects that go away after a delay, or at once on request. The fixture spawns a timer
 * from authored fields and steps the runtime in fixed frames, so a delay in seconds becomes a
 * frame count: 3 s at 0.02 s per frame is 150 frames. Assertions sit a frame or two either side of
 * that count. A Ref held by the test tells destruction (it reads false) from hiding (it stays true
 * while activeSelf turns false).
 */
#include "Utility/DestroyObjects/DestroyByTime.h"

#include "game/GameContentFixture.h"
#include "Utility/DestroyObjects/DestroySceneObject.h"

namespace game_test {
namespace {

using json = nlohmann::json;

// One fixed step per frame, so frames and fixed steps count alike.
constexpr double kStep = 0.02;

class DestroyByTimeTest : public GameContentFixture {
protected:
    tarn::GameObject* SpawnTimer(bool hide, float seconds = 3.0f) {
        return Spawn(json::array({{{"type", "DestroyByTime"}, {"fields", {{"hideObject", hide}, {"destroyTime", seconds}}}}}));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(kStep);
    }
};

// The delay is fixed once the first frame has run, so SetTime counts before that frame and changes
// nothing after it.
TEST_F(DestroyByTimeTest, DestroyModeTakesTheDelayAtStart) {
    struct Case {
        const char* name;
        bool setBeforeStart;
        float newTime;
        int aliveAfter;  // frames after which the object must still be there
        int goneAfter;
    };
    // 1.0 s is 50 frames, bracketed by 48 and 51. The ignored 10 s would need 500 frames, so being
    // gone by 151 proves the authored 3 s still ruled.
    for (const Case& c : {Case{"no change", false, 0, 148, 151}, Case{"set before start", true, 1.0f, 48, 51},
                          Case{"set after start is ignored", false, 10.0f, 148, 151}}) {
        SCOPED_TRACE(c.name);
        tarn::Ref<tarn::GameObject> object(SpawnTimer(false));
        auto* timer = object->GetComponent<DestroyByTime>();
        if (c.setBeforeStart) timer->SetTime(c.newTime);
        Frames(1);
        // A newTime of 0 marks the case that leaves the timer alone.
        if (!c.setBeforeStart && c.newTime > 0) timer->SetTime(c.newTime);
        // One frame has already run, hence the minus one.
        Frames(c.aliveAfter - 1);
        ASSERT_TRUE(object);
        Frames(c.goneAfter - c.aliveAfter);
        EXPECT_FALSE(object);
    }
}

TEST_F(DestroyByTimeTest, DestroyModeOutlivesItsComponentBeingDisabled) {
    tarn::Ref<tarn::GameObject> object(SpawnTimer(false, 1.0f));
    Frames(1);
    // The destruction is already scheduled by now, so it goes through without the component.
    object->GetComponent<DestroyByTime>()->SetEnabled(false);
    Frames(60);
    EXPECT_FALSE(object);
}

TEST_F(DestroyByTimeTest, HideModeHidesAfterTheCountedTimeAndCountsAgainWhenShown) {
    tarn::Ref<tarn::GameObject> object(SpawnTimer(true));
    Frames(149);
    EXPECT_TRUE(object->activeSelf());
    Frames(2);
    EXPECT_FALSE(object->activeSelf());
    // Hidden, not destroyed; shown again it counts from zero.
    Frames(100);
    ASSERT_TRUE(object);
    object->SetActive(true);
    Frames(149);
    EXPECT_TRUE(object->activeSelf());
    Frames(2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(object);
}

TEST_F(DestroyByTimeTest, HideModeRestartsTheCountWhenReEnabledEarly) {
    tarn::Ref<tarn::GameObject> object(SpawnTimer(true, 1.0f));
    Frames(40);
    object->SetActive(false);
    object->SetActive(true);
    // 40 frames are 0.8 s. Without the restart the total of 1.6 s would have hidden the object; 12
    // more frames bring the new count to 1.04 s.
    Frames(40);
    EXPECT_TRUE(object->activeSelf());
    Frames(12);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(DestroyByTimeTest, DestroySceneObjectRemovesItsTargetAtTheEndOfTheFrame) {
    tarn::GameObject* root = Spawn(json::array({{{"type", "DestroySceneObject"}, {"fields", {{"_destroyObj", {{"object", "Root"}}}}}}}));
    tarn::Ref<tarn::GameObject> object(root);
    root->GetComponent<DestroySceneObject>()->_Inspector_Destroy();
    // The request leaves the object alive until the next step completes.
    EXPECT_TRUE(object);
    Frames(1);
    EXPECT_FALSE(object);
    // Without a target it does nothing.
    tarn::GameObject* empty = Spawn(json::array({{{"type", "DestroySceneObject"}}}));
    empty->GetComponent<DestroySceneObject>()->_Inspector_Destroy();
    tarn::Ref<tarn::GameObject> kept(empty);
    Frames(1);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace game_test
