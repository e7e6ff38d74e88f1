/*
 * Queues the creation step on the runtime, which runs it after the first scene load; that step
 * loads the template and instantiates it.
 */
#include "Audio/AudioManagerInitializeOnLoad.h"

#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

void AudioManagerInitializeOnLoad::RegisterAudioManagerInitializer(tarn::Runtime& runtime) {
    runtime.AddInitializerAfterFirstSceneLoad(&AudioManagerInitializeOnLoad::CreateAudioManager);
}

void AudioManagerInitializeOnLoad::CreateAudioManager(tarn::Runtime& runtime) {
    tarn::ContentLibrary* library = tarn::ContentLibrary::Of(runtime);
    if (!library) {
        tarn::Log::Error(std::string("content '") + kResourcePath + "' cannot be loaded: no content library is installed");
        return;
    }
    tarn::Object* loaded = library->Load(kResourcePath);
    // The cast yields null for a null load as well, so one check covers both failures; only
    // content of another type is logged here.
    auto* prefab = dynamic_cast<tarn::ObjectTemplate*>(loaded);
    if (!prefab) {
        if (loaded) tarn::Log::Error(std::string("content '") + kResourcePath + "' is not a template");
        return;
    }
    runtime.Instantiate(*prefab);
}
