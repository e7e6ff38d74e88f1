#pragma once

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"

TARN_REFLECT_ENUM(tarn::LoadSceneMode, {"Single", tarn::LoadSceneMode::Single},
                  {"Additive", tarn::LoadSceneMode::Additive})

// Loads one scene of the app's scene list in the background behind a filling image, then runs
// _onLoadSceneCompletedEvent. The bar shows the load's progress; from MIN_PROGRESS on (the scene is
// read) it is animated to full, and the scene is let in kFullSeconds after the bar is full, so that
// the player sees the bar complete before the next screen covers it. Completion stops a
// fill still running where it is.
//
// The completion notification belongs to the load and reaches this component while it exists; a
// single-mode load destroys the loading scene with it, so only an additive load runs the list.
class SceneLoaderWithImageProgressBar : public tarn::Component {
    TARN_REFLECTABLE;

public:
    static constexpr float MIN_PROGRESS = 0.9f;
    static constexpr float MAX_PROGRESS = 1.0f;
    static constexpr float kFillSeconds = 0.3f;
    static constexpr float kFullSeconds = 0.1f;

    void OnLoadSceneAsync();
    void OnDisable() override;

private:
    tarn::Routine LoadSceneAsync();
    void OperationCompleted(tarn::SceneLoadOperation& operation);

    int _sceneIndexToLoad = 0;
    tarn::LoadSceneMode _loadSceneMode = tarn::LoadSceneMode::Additive;
    tarn::Ref<tarn::UiImage> _progressBarImage;
    tarn::CallbackList<> _onLoadSceneCompletedEvent;
    tarn::Tween _progressTween;
    // The load whose scene waits for the bar, while it waits.
    std::weak_ptr<tarn::SceneLoadOperation> _heldOperation;
};
