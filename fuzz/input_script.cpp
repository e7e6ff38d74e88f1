// Feeds arbitrary bytes to the input-script parser, then plays what parsed into a runtime until
// every input is queued. A bad script may only ever produce "FILE:LINE: message" errors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarn::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = tarn::InputScript::Parse(text, "input.txt", {1080, 2400}, errors);
    if (!script) {
        if (errors.empty()) __builtin_trap();
        return 0;
    }
    tarn::Runtime runtime;
    // A parsed time is a number a clock can reach.
    for (const auto& input : script->inputs()) {
        if (!(input.seconds >= 0) || !std::isfinite(input.seconds)) __builtin_trap();
    }
    double seconds = 0;
    for (int frame = 0; frame < 120 && !script->finished(); ++frame, seconds += 1 / 60.0) {
        if (script->QueueDue(runtime, seconds)) break;
        runtime.Step(1 / 60.0);
    }
    tarn::Log::ClearEntries();
    return 0;
}
