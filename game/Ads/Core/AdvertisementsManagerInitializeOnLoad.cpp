/*
 * Puts the ad manager into the game by instantiating its template once the first scene is loaded.
 * Registration only hands the runtime a function pointer; the content library is looked up when
 * that function runs, and each failure is logged rather than thrown.
 */
#include "Ads/Core/AdvertisementsManagerInitializeOnLoad.h"

#include <string>

#include "Ads/Core/AdvertisementsManager.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

void AdvertisementsManagerInitializeOnLoad::CreateAdvertisementsManager(tarn::Runtime& runtime) {
    tarn::ContentLibrary* library = tarn::ContentLibrary::Of(runtime);
    if (!library) {
        tarn::Log::Error(std::string("AdvertisementsManagerInitializeOnLoad: no content library to load '") + kResourcePath +
                         "' from; the game runs without ads");
        return;
    }
    tarn::ObjectTemplate* prefab = library->LoadTemplate(kResourcePath);
    if (!prefab) {
        tarn::Log::Error(std::string("AdvertisementsManagerInitializeOnLoad: no template at '") + kResourcePath +
                         "'; the game runs without ads");
        return;
    }
    tarn::GameObject* created = runtime.Instantiate(*prefab);
    // The instance is kept even when the component is missing; this check only makes the mistake
    // visible in the log, since otherwise ads would just never start.
    if (!created->GetComponentInChildren<AdvertisementsManager>(true)) {
        tarn::Log::Error(std::string("AdvertisementsManagerInitializeOnLoad: '") + kResourcePath +
                         "' carries no AdvertisementsManager");
    }
}

void RegisterAdvertisementsManagerInitializer(tarn::Runtime& runtime) {
    runtime.AddInitializerAfterFirstSceneLoad(&AdvertisementsManagerInitializeOnLoad::CreateAdvertisementsManager);
}
