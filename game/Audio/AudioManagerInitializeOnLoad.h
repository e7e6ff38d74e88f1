#pragma once

namespace tarn {
class Runtime;
}

// Creates the audio manager once per run, right after the first scene has loaded, from its
// template; the manager then keeps itself across scene changes.
class AudioManagerInitializeOnLoad {
public:
    static constexpr const char* kResourcePath = "Prefab/AudioManager";

    // The app calls this before it loads its first scene.
    static void RegisterAudioManagerInitializer(tarn::Runtime& runtime);
    // Instantiates the template at kResourcePath from the runtime's content library; a missing
    // library or template is logged and creates nothing.
    static void CreateAudioManager(tarn::Runtime& runtime);
};
