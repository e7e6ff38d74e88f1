#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tarn {

class Runtime;

// One line of an input script.
struct ScriptedInput {
    enum class Kind { Tap, Back, F3, Focus, Pause, Quit };
    // Unscaled game seconds since the start of the run.
    double seconds = 0;
    Kind kind = Kind::Quit;
    // Tap: screen pixels (origin at the bottom left, y up, as Screen and Input have them).
    Vector2 position;
    // Focus: has focus; Pause: paused.
    bool value = false;
    int line = 0;

    bool operator==(const ScriptedInput&) const = default;
};

// Input a run plays from a text file, one input per line:
//
//     AT SECONDS tap X Y          press and release at screen pixel (X, Y)
//     AT SECONDS key back         the back key (Escape on a desktop)
//     AT SECONDS key f3           F3 (the frame counter)
//     AT SECONDS focus true|false the application gains or loses focus
//     AT SECONDS pause true|false the application is paused or resumed
//     AT SECONDS quit             the run ends
//
// `#` starts a comment; blank lines are allowed. Inputs go through the same queues as window events
// and platform notifications, so the game cannot tell a script from a player.
class InputScript {
public:
    // The inputs in time order (lines of the same time in file order), or nothing and one
    // "FILE:LINE: message" per bad line in `errors`. Taps must fall on a screen of `screenSize`.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName, Vector2 screenSize,
                                            std::vector<std::string>& errors);
    static std::optional<InputScript> Load(const std::filesystem::path& file, Vector2 screenSize,
                                           std::vector<std::string>& errors);

    // Queues every input due at `seconds` of unscaled time that was not queued yet, to be delivered
    // in the runtime's next frame. True when a quit came due (the inputs after it wait).
    bool QueueDue(Runtime& runtime, double seconds);

    const std::vector<ScriptedInput>& inputs() const { return _inputs; }
    bool finished() const { return _next == _inputs.size(); }

private:
    std::vector<ScriptedInput> _inputs;
    std::size_t _next = 0;
};

}  // namespace tarn
