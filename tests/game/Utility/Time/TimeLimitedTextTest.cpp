/*
 * Feeds remaining times to a component that writes them into a Text, either as whole seconds or as
 * minutes and seconds. Some tests call In_Time_Remain directly, and one lets a real countdown call
 * it through its remaining-time event.
 */
#include <gtest/gtest.h>

#include "Utility/Time/TimeLimited.h"
#include "Utility/Time/TimeLimitedText.h"
#include "game/GameContentFixture.h"

using Tarn_Time::TimeLimited;
using Tarn_Time::TimeLimitedText;

namespace {

class TimeLimitedTextTest : public game_test::GameContentFixture {
protected:
    // Without a target the timeText field is left out altogether, which is how the last test gets
    // a component with nowhere to write.
    static json Text(bool onlySeconds, bool withTarget = true) {
        json fields = {{"_isDisplayOnlySecond", onlySeconds}};
        if (withTarget) fields["timeText"] = {{"object", "Root"}, {"component", "Text"}};
        return {{"type", "TimeLimitedText"}, {"fields", fields}};
    }
};

}  // namespace

TEST_F(TimeLimitedTextTest, WholeSecondsRoundHalvesToEvenAndMinutesShowTwoDigits) {
    struct Case {
        bool onlySeconds;
        float time;
        const char* shown;
    };
    // The two modes treat fractions differently: 9.6 is rounded to "10" as seconds but cut to
    // "00:09" with minutes. Halves go to the even neighbour, so 2.5 gives "2" and 3.5 gives "4".
    const Case cases[] = {
        {true, 9.6f, "10"}, {true, 0.4f, "0"},    {true, 2.5f, "2"},      {true, 3.5f, "4"},
        {true, 0.5f, "0"},  {true, 59.5f, "60"},  {true, 125.2f, "125"},  {false, 9.6f, "00:09"},
        {false, 65.4f, "01:05"}, {false, 0.4f, "00:00"}, {false, 6000, "100:00"},
    };
    // The mode is a field set at spawn, so each mode gets its own object and skips the other
    // mode's cases.
    for (bool onlySeconds : {false, true}) {
        tarn::GameObject* root = Spawn(json::array({{{"type", "Text"}}, Text(onlySeconds)}));
        auto* text = root->GetComponent<TimeLimitedText>();
        auto* shown = root->GetComponent<tarn::Text>();
        for (const auto& c : cases) {
            if (c.onlySeconds != onlySeconds) continue;
            text->In_Time_Remain(c.time);
            EXPECT_EQ(shown->text(), c.shown) << c.time;
        }
    }
}

TEST_F(TimeLimitedTextTest, ShowsACountdownWiredToIt) {
    json countdown = {{"type", "TimeLimited"},
                      {"fields",
                       {{"TimeLimit", 10},
                        {"onRemainTimeEvent",
                         json::array({{{"target", {{"object", "Root"}, {"component", "TimeLimitedText"}}}, {"call", "In_Time_Remain"}}})}}}};
    tarn::GameObject* root = Spawn(json::array({{{"type", "Text"}}, Text(true), countdown}));
    auto* shown = root->GetComponent<tarn::Text>();
    root->GetComponent<TimeLimited>()->Play();
    Steps(1);
    EXPECT_EQ(shown->text(), "10");
    // With the first step this makes 91 frames, leaving 10 - 91/60, about 8.48.
    Steps(90);
    EXPECT_EQ(shown->text(), "8") << "8.48 s remain";
}

TEST_F(TimeLimitedTextTest, WithoutATextNothingIsWritten) {
    tarn::GameObject* root = Spawn(json::array({Text(true, false)}));
    // There is no text to inspect, so the test passes if this call returns.
    root->GetComponent<TimeLimitedText>()->In_Time_Remain(3);
    SUCCEED();
}
