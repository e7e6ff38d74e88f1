#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/core/Log.h"

namespace tarn {

AudioDevice& AudioSystem::InstallDefault(Runtime& runtime, bool simulated) {
    if (!simulated) {
        std::string reason;
        if (auto mixer = MixerAudioDevice::Open(reason)) return Install(runtime, std::move(mixer));
        Log::Warning("audio output unavailable (" + reason + "); sound is simulated");
    }
    return Install(runtime, std::make_unique<SimulatedAudioDevice>());
}

void AudioSystem::AdvanceEachFrame(Runtime& runtime) {
    // The system itself is a service, so that the runtime advances its device once however often
    // a device is installed.
    if (runtime.GetService<AudioSystem>()) return;
    runtime.SetService(std::make_unique<AudioSystem>());
    runtime.AddPhaseHandler(FramePhase::Input, [&runtime] {
        if (AudioDevice* device = runtime.GetService<AudioDevice>()) device->Update(runtime.time().unscaledDeltaTime);
    });
}

}  // namespace tarn
