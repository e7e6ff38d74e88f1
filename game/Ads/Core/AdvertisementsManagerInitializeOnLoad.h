#pragma once

namespace tarn {
class Runtime;
}

// Creates the ad manager once per run, right after the first scene has loaded.
class AdvertisementsManagerInitializeOnLoad {
public:
    static constexpr const char* kResourcePath = "Prefab/AdvertisementsManager";

    // Instantiates the template at kResourcePath from the runtime's content library. A missing
    // library or template is logged and leaves the game without ads.
    static void CreateAdvertisementsManager(tarn::Runtime& runtime);
};

// Registers CreateAdvertisementsManager to run after the runtime's first scene load; the app calls
// this before loading its first scene.
void RegisterAdvertisementsManagerInitializer(tarn::Runtime& runtime);
