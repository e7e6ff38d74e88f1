/*
 * Checks scripts that play timed inputs into a running game. A text is parsed into inputs sorted
 * by time, each keeping its line number, or into one error per bad line and no script at all. For
 * playback, the inputs due by the end of the coming frame are queued before that frame is stepped,
 * and a listener component writes down what reaches the game and when. A quit is not heard by the
 * game; it is handed back to the caller, who ends the loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/device/InputScript.h"

using namespace tarn;
using Kind = ScriptedInput::Kind;

namespace {

// The screen size against which taps are checked. The edge itself counts as inside: y = 2400 is
// accepted, x = 1081 is not.
const Vector2 kPhone{1080, 2400};

// Writes down, per frame, the input and application notifications it hears.
class Listener : public Component {
public:
    void Update() override {
        Input& input = Input::Of(runtime());
        const std::string frame = std::to_string(time().frameCount);
        // A tap shows up as down and up within one frame, so both flags are true at once and a
        // longer press is not written down.
        if (input.pointerDown() && input.pointerUp()) {
            const Vector2 at = input.pointerPosition();
            heard.push_back(frame + " tap " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
        }
        if (input.backKeyDown()) heard.push_back(frame + " back");
    }
    void OnApplicationFocus(bool hasFocus) override {
        heard.push_back(std::to_string(time().frameCount) + " focus " + (hasFocus ? "true" : "false"));
    }
    void OnApplicationPause(bool paused) override {
        heard.push_back(std::to_string(time().frameCount) + " pause " + (paused ? "true" : "false"));
    }
    // Each entry begins with the frame number, so one comparison checks both order and timing.
    std::vector<std::string> heard;
};

}  // namespace

TEST(InputScriptTest, GoodLinesGiveTheirInputsInTimeOrder) {
    // Deliberately out of time order, with a blank line, comments, an indent and a tab, all of
    // which the parser has to accept.
    const std::string text =
        "# a comment line\n"
        "\n"
        "AT 2 quit\n"
        "  AT 0.5 tap 540 1200   # centre of the phone\n"
        "AT 1 key back\n"
        "AT 1 focus false\n"
        "AT\t1.25 focus true\n"
        "AT 0 pause true\n"
        "AT 3 pause false\n"
        "AT 0.5 tap 0 2400\n"
        "AT 1.5 key f3\n";
    std::vector<std::string> errors;
    auto script = InputScript::Parse(text, "play.txt", kPhone, errors);
    ASSERT_TRUE(script.has_value()) << (errors.empty() ? "" : errors[0]);
    const std::vector<ScriptedInput> expected = {
        {0, Kind::Pause, {}, true, 8},
        {0.5, Kind::Tap, {540, 1200}, false, 4},
        {0.5, Kind::Tap, {0, 2400}, false, 10},
        {1, Kind::Back, {}, false, 5},
        {1, Kind::Focus, {}, false, 6},
        {1.25, Kind::Focus, {}, true, 7},
        {1.5, Kind::F3, {}, false, 11},
        {2, Kind::Quit, {}, false, 3},
        {3, Kind::Pause, {}, false, 9},
    };
    EXPECT_EQ(script->inputs(), expected);
}

TEST(InputScriptTest, EachBadLineIsReportedWithItsFileAndLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // The words are case-sensitive, so a lower-case at is refused. A time of -1 is a number but
    // out of range, while inf does not count as a number, hence the different messages.
    const std::vector<Case> cases = {
        {"tap 1 2", "a line starts with AT SECONDS, got 'tap'"},
        {"at 1 quit", "a line starts with AT SECONDS, got 'at'"},
        {"AT", "AT needs a time in seconds"},
        {"AT soon quit", "'soon' is not a number of seconds"},
        {"AT 1s quit", "'1s' is not a number of seconds"},
        {"AT -1 quit", "the time must be zero or more seconds, got '-1'"},
        {"AT inf quit", "'inf' is not a number of seconds"},
        {"AT 1", "nothing to do at 1 s; expected tap, key, focus, pause or quit"},
        {"AT 1 swipe 1 2", "unknown input 'swipe'; expected tap, key, focus, pause or quit"},
        {"AT 1 tap 10", "tap takes X Y in screen pixels, got 'tap 10'"},
        {"AT 1 tap 10 20 30", "tap takes X Y in screen pixels, got 'tap 10 20 30'"},
        {"AT 1 tap ten 20", "'ten' is not a number of pixels"},
        {"AT 1 tap 1081 20", "tap at (1081, 20) is outside the screen (1080x2400)"},
        {"AT 1 tap 10 -1", "tap at (10, -1) is outside the screen (1080x2400)"},
        {"AT 1 key", "key takes one key name (back or f3), got 'key'"},
        {"AT 1 key home", "unknown key 'home'; known keys: back, f3"},
        {"AT 1 focus", "focus takes true or false, got 'focus'"},
        {"AT 1 focus yes", "focus takes true or false, got 'focus yes'"},
        {"AT 1 pause 1", "pause takes true or false, got 'pause 1'"},
        {"AT 1 quit now", "quit takes nothing, got 'quit now'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        // A good line first, so the bad one is line 3 after a comment.
        auto script = InputScript::Parse("AT 0 quit\n# note\n" + c.line + "\n", "dir/play.txt", kPhone, errors);
        EXPECT_FALSE(script.has_value()) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], "dir/play.txt:3: " + c.message);
    }

    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("AT x quit\nAT 1 quit\nAT 2 jump\n", "s", kPhone, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"s:1: 'x' is not a number of seconds",
                                                "s:3: unknown input 'jump'; expected tap, key, focus, pause or quit"}))
        << "every bad line is told at once";

    errors.clear();
    EXPECT_FALSE(InputScript::Load("/nonexistent/play.txt", kPhone, errors));
    // Nothing was read, so the message names the file without a line number.
    EXPECT_EQ(errors, (std::vector<std::string>{"/nonexistent/play.txt: cannot read the script"}));
}

TEST(InputScriptTest, InputsReachTheGameInTheFrameOfTheirTime) {
    std::vector<std::string> errors;
    auto script = InputScript::Parse(
        "AT 0 tap 5 6\nAT 0.5 focus false\nAT 0.5 pause true\nAT 1 pause false\nAT 1 focus true\n"
        "AT 1 key back\nAT 1.5 quit\nAT 1.6 tap 7 8\n",
        "s", kPhone, errors);
    ASSERT_TRUE(script.has_value());
    Runtime runtime;
    auto* listener = runtime.CreateGameObject("Listener")->AddComponent<Listener>();
    // With this step, 0.5 s is the end of frame 30, 1 s of frame 60 and 1.5 s of frame 90. An
    // input at 0 s arrives in frame 1.
    const double step = 1 / 60.0;
    int quitFrame = -1;
    // As the app drives it: inputs due by the end of a frame are queued before it.
    for (int frame = 1; frame <= 100 && quitFrame < 0; ++frame) {
        // The limit is the time at the end of the coming frame. Queuing after Step, or up to the
        // current time only, would deliver each input a frame late. A true result means that a
        // quit came due; that frame is still stepped, then the loop ends.
        if (script->QueueDue(runtime, runtime.time().unscaledTime + step)) quitFrame = frame;
        runtime.Step(step);
    }
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"1 tap 5 6", "30 focus false", "30 pause true", "60 pause false",
                                                         "60 focus true", "60 back"}));
    EXPECT_EQ(quitFrame, 90);
    // The tap at 1.6 s lies behind the quit at 1.5 s, so it is still in the script.
    EXPECT_FALSE(script->finished()) << "the input after the quit waits";
}
