/*
 * Tests a counter that tallies frames over windows of just over a second and draws the last
 * finished tally as a label. One test steps at several frame rates and collects each closed window
 * from the counter's fields; the other reads what the Gui was asked to draw after a step.
 */
#include "Utility/FPSDisplayScript.h"

#include <vector>

#include "game/GameContentFixture.h"
#include "engine/device/Screen.h"
#include "engine/ui/Gui.h"

namespace game_test {
namespace {

using json = nlohmann::json;

class FPSDisplayScriptTest : public GameContentFixture {
protected:
    FPSDisplayScript* SpawnCounter() {
        return Spawn(json::array({{{"type", "FPSDisplayScript"}, {"fields", {{"textStyle", {{"fontSize", 40}}}}}}}))
            ->GetComponent<FPSDisplayScript>();
    }
};

TEST_F(FPSDisplayScriptTest, EachWindowShowsTheFramesOfLittleMoreThanASecond) {
    for (int rate : {60, 30, 24}) {
        SCOPED_TRACE(rate);
        FPSDisplayScript* counter = SpawnCounter();
        std::vector<int> shown;
        // Ends up as the last frame on which no window had closed yet.
        int framesUntilFirst = 0;
        for (int frame = 1; frame <= rate * 6; ++frame) {
            runtime.Step(1.0 / rate);
            if (shown.empty() && counter->lastFPS == 0) framesUntilFirst = frame;
            // A tally of zero right after a step means that step closed a window, so lastFPS holds
            // its fresh result.
            if (counter->fps == 0) shown.push_back(counter->lastFPS);
        }
        // Nothing until a window of more than a second has closed.
        EXPECT_GE(framesUntilFirst, rate);
        // Six simulated seconds leave room for at least four windows, each a little longer than a
        // second.
        ASSERT_GE(shown.size(), 4u);
        // The first window also counts the frame that opened it.
        EXPECT_GE(shown[0], rate + 1);
        EXPECT_LE(shown[0], rate + 2);
        for (std::size_t i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i] == rate + 1 || shown[i] == rate) << "window " << i << ": " << shown[i];
        }
    }
}

TEST_F(FPSDisplayScriptTest, LabelSitsNearTheBottomLeftAndShowsTheLastWindow) {
    tarn::Screen::Of(runtime).SetResolution(1080, 2160);
    FPSDisplayScript* counter = SpawnCounter();
    ASSERT_EQ(tarn::Gui::Of(runtime).LabelsToDraw().size(), 0u);
    runtime.Step(1 / 60.0);
    const auto& labels = tarn::Gui::Of(runtime).LabelsToDraw();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "0");
    // The vertical position scales with the screen height: 2160 / 1.08 is 2000.
    EXPECT_EQ(labels[0].rect, (tarn::Rect{100, 2160 / 1.08f, 60, 60}));
    EXPECT_EQ(labels[0].style.fontSize, 40);
    // 70 frames at 60 per second outlast the first window of 61 or 62 frames, so the label has
    // moved on from its initial 0.
    for (int i = 0; i < 70; ++i) runtime.Step(1 / 60.0);
    EXPECT_EQ(tarn::Gui::Of(runtime).LabelsToDraw()[0].text, std::to_string(counter->lastFPS));
    // Hidden, it leaves no label behind.
    counter->gameObject().SetActive(false);
    // Labels are gathered anew by a step, so the hidden counter's label is gone after this one.
    runtime.Step(1 / 60.0);
    EXPECT_TRUE(tarn::Gui::Of(runtime).LabelsToDraw().empty());
}

}  // namespace
}  // namespace game_test
