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

}  // namespace
