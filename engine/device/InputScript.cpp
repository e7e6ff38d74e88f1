/*
 * Turns the text of an input script into timed inputs and plays them into a runtime. Load reads
 * the file and passes its text to Parse, which splits it into lines and words, has ParseWords
 * judge each line and sorts the accepted inputs by time. QueueDue walks that sorted list with the
 * cursor _next, so each call takes up where the last one stopped and no input is queued twice.
 */
#include "engine/device/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"

namespace tarn {

namespace {

// Fixed steps add up with rounding; an input at 1 s belongs to frame 60.
constexpr double kTimeSlack = 1e-6;
constexpr const char* kActions = "expected tap, key, focus, pause or quit";

std::optional<double> Number(const std::string& text) { return ParseDecimal(text); }

// Rebuilds the words from index `from` on with single spaces, whatever spacing the line had:
// {"AT", "1", "tap", "5"} from 2 gives "tap 5".
std::string Joined(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// The stream's default format drops trailing zeros, so 1080 reads "1080" and not "1080.000000" as
// std::to_string would write it.
std::string Pixels(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The input of one line of words, or the reason it is none.
std::optional<ScriptedInput> ParseWords(const std::vector<std::string>& words, Vector2 screen, std::string& reason) {
    // There is at least one word here: Parse skips lines that have none.
    if (words[0] != "AT") {
        reason = "a line starts with AT SECONDS, got '" + words[0] + "'";
        return std::nullopt;
    }
    if (words.size() < 2) {
        reason = "AT needs a time in seconds";
        return std::nullopt;
    }
    ScriptedInput input;
    std::optional<double> seconds = Number(words[1]);
    if (!seconds) {
        reason = "'" + words[1] + "' is not a number of seconds";
        return std::nullopt;
    }
    if (*seconds < 0) {
        reason = "the time must be zero or more seconds, got '" + words[1] + "'";
        return std::nullopt;
    }
    input.seconds = *seconds;
    if (words.size() < 3) {
        reason = "nothing to do at " + words[1] + " s; " + kActions;
        return std::nullopt;
    }
    const std::string& action = words[2];
    // Cannot wrap below zero, as lines of fewer than three words have returned by now.
    const std::size_t arguments = words.size() - 3;
    if (action == "tap") {
        if (arguments != 2) {
            reason = "tap takes X Y in screen pixels, got '" + Joined(words, 2) + "'";
            return std::nullopt;
        }
        // Both coordinates are checked here, so the two dereferences below find a value.
        for (std::size_t i = 3; i < 5; ++i) {
            if (!Number(words[i])) {
                reason = "'" + words[i] + "' is not a number of pixels";
                return std::nullopt;
            }
        }
        input.kind = ScriptedInput::Kind::Tap;
        input.position = {static_cast<float>(*Number(words[3])), static_cast<float>(*Number(words[4]))};
        // The edges count as inside: on a 1080x1920 screen a tap at 1080 1920 passes and one at
        // 1081 0 does not.
        if (input.position.x < 0 || input.position.y < 0 || input.position.x > screen.x || input.position.y > screen.y) {
            reason = "tap at (" + words[3] + ", " + words[4] + ") is outside the screen (" + Pixels(screen.x) + "x" +
                     Pixels(screen.y) + ")";
            return std::nullopt;
        }
        return input;
    }
    if (action == "key") {
        if (arguments != 1) {
            reason = "key takes one key name (back or f3), got '" + Joined(words, 2) + "'";
            return std::nullopt;
        }
        if (words[3] != "back" && words[3] != "f3") {
            reason = "unknown key '" + words[3] + "'; known keys: back, f3";
            return std::nullopt;
        }
        input.kind = words[3] == "back" ? ScriptedInput::Kind::Back : ScriptedInput::Kind::F3;
        return input;
    }
    if (action == "focus" || action == "pause") {
        // The count is tested first, so words[3] is read only when it exists.
        if (arguments != 1 || (words[3] != "true" && words[3] != "false")) {
            reason = action + " takes true or false, got '" + Joined(words, 2) + "'";
            return std::nullopt;
        }
        input.kind = action == "focus" ? ScriptedInput::Kind::Focus : ScriptedInput::Kind::Pause;
        input.value = words[3] == "true";
        return input;
    }
    if (action == "quit") {
        if (arguments != 0) {
            reason = "quit takes nothing, got '" + Joined(words, 2) + "'";
            return std::nullopt;
        }
        input.kind = ScriptedInput::Kind::Quit;
        return input;
    }
    reason = "unknown input '" + action + "'; " + kActions;
    return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName, Vector2 screenSize,
                                              std::vector<std::string>& errors) {
    InputScript script;
    // `errors` may arrive with messages from earlier work; only those added from here on make this
    // parse fail.
    const std::size_t before = errors.size();
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (std::size_t comment = line.find('#'); comment != std::string::npos) line.erase(comment);
        std::istringstream stream(line);
        std::vector<std::string> words;
        // Extraction skips any whitespace, which also drops the '\r' that Windows line endings
        // leave behind.
        for (std::string word; stream >> word;) words.push_back(word);
        if (words.empty()) continue;
        std::string reason;
        if (std::optional<ScriptedInput> input = ParseWords(words, screenSize, reason)) {
            input->line = number;
            script._inputs.push_back(*input);
        } else {
            // A bad line does not end the loop, so one parse reports them all.
            errors.push_back(std::string(fileName) + ":" + std::to_string(number) + ": " + reason);
        }
    }
    if (errors.size() != before) return std::nullopt;
    // QueueDue stops at the first input that is not due yet, so it depends on this order. The
    // stable sort keeps lines of equal time as the file has them.
    std::stable_sort(script._inputs.begin(), script._inputs.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.seconds < b.seconds; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, Vector2 screenSize,
                                             std::vector<std::string>& errors) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        errors.push_back(file.string() + ": cannot read the script");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing and Parse gets an empty string: the result is a script without
    // inputs, finished from the start.
    text << stream.rdbuf();
    return Parse(text.str(), file.string(), screenSize, errors);
}

bool InputScript::QueueDue(Runtime& runtime, double seconds) {
    // With the slack, an input at 1 s is due when the summed time is only 0.9999995, since 1 <=
    // 1.0000005.
    while (_next < _inputs.size() && _inputs[_next].seconds <= seconds + kTimeSlack) {
        // The cursor moves on before the input is played, so a quit is used up as well and a later
        // call would start with the input after it.
        const ScriptedInput& input = _inputs[_next++];
        switch (input.kind) {
            case ScriptedInput::Kind::Tap: Input::Of(runtime).QueueTap(input.position); break;
            case ScriptedInput::Kind::Back: Input::Of(runtime).QueueKeyDown(Key::Back); break;
            case ScriptedInput::Kind::F3: Input::Of(runtime).QueueKeyDown(Key::F3); break;
            case ScriptedInput::Kind::Focus: runtime.QueueApplicationFocus(input.value); break;
            case ScriptedInput::Kind::Pause: runtime.QueueApplicationPause(input.value); break;
            // Inputs queued earlier in this call stay queued.
            case ScriptedInput::Kind::Quit: return true;
        }
    }
    return false;
}

}  // namespace tarn
