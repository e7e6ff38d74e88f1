#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"

namespace tarn {

// Puts an audio device into a runtime as its AudioDevice service and advances it once a frame, at
// the start of the input phase, by the frame's unscaled step: the real time Step was given. The
// mixer wants real time, and the simulated device, fed the fixed steps of a headless run or a
// test, ends its voices on the same frames in every run. The time scale does not slow sound down,
// as it does not on a real device. Install it before the input handlers (UI pointer dispatch), so
// that a sound a click starts is first advanced in the next frame.
class AudioSystem {
public:
    // Replaces the device installed before, if any; install it before any source plays, as voices
    // of one device mean nothing to another.
    template <class D>
    static D& Install(Runtime& runtime, std::unique_ptr<D> device) {
        D& installed = *device;
        runtime.SetService<AudioDevice>(std::move(device));
        AdvanceEachFrame(runtime);
        return installed;
    }

    // The SDL_mixer device when the audio output opens (and `simulated` is false), else the
    // simulated device; the reason the output did not open is logged.
    static AudioDevice& InstallDefault(Runtime& runtime, bool simulated);

private:
    static void AdvanceEachFrame(Runtime& runtime);
};

}  // namespace tarn
