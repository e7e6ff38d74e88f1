#include <gtest/gtest.h>

#include "Utility/Time/TimeScalePause.h"
#include "game/GameContentFixture.h"

namespace {

using TimeScalePauseTest = game_test::GameContentFixture;

// The pause gives back the scale it found, once; a pause panel that goes away while paused (its
// scene unloaded, say) does not leave the next screen frozen.
TEST_F(TimeScalePauseTest, PausingStopsScaledTimeAndEveryWayOutGivesItBack) {
    tarn::GameObject* root = Spawn(json::array({{{"type", "TimeScalePause"}}}));
    ASSERT_NE(root, nullptr);
    auto* pause = root->GetComponent<Tarn_Time::TimeScalePause>();
    runtime.SetTimeScale(0.5f);
    pause->In_Pause();
    pause->In_Pause();
    Steps(3);
    EXPECT_EQ(runtime.time().timeScale, 0);
    EXPECT_EQ(runtime.time().deltaTime, 0);
    pause->In_Resume();
    EXPECT_EQ(runtime.time().timeScale, 0.5f) << "the scale it found, not 1";
    runtime.SetTimeScale(2);
    pause->In_Resume();
    EXPECT_EQ(runtime.time().timeScale, 2) << "a second resume changes nothing";

    pause->In_Pause();
    root->SetActive(false);
    EXPECT_EQ(runtime.time().timeScale, 2);
}

// A pause panel opened while a video holds the time, closed after it: the level stays stopped until
// the last pause ends, then runs at the scale it had, whichever ends first.
TEST_F(TimeScalePauseTest, OverlappingPausesGiveTimeBackWithTheLastOne) {
    for (bool videoEndsFirst : {true, false}) {
        SCOPED_TRACE(videoEndsFirst ? "the video ends first" : "the panel closes first");
        auto* video = Spawn(json::array({{{"type", "TimeScalePause"}}}))->GetComponent<Tarn_Time::TimeScalePause>();
        auto* panel = Spawn(json::array({{{"type", "TimeScalePause"}}}))->GetComponent<Tarn_Time::TimeScalePause>();
        runtime.SetTimeScale(1);
        video->In_Pause();
        panel->In_Pause();
        (videoEndsFirst ? video : panel)->In_Resume();
        EXPECT_EQ(runtime.time().timeScale, 0) << "one pause still holds";
        (videoEndsFirst ? panel : video)->In_Resume();
        EXPECT_EQ(runtime.time().timeScale, 1);
    }
}

}  // namespace
