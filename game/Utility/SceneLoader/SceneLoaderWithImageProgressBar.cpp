#include "Utility/SceneLoader/SceneLoaderWithImageProgressBar.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiTweens.h"

void SceneLoaderWithImageProgressBar::OnLoadSceneAsync() { StartRoutine(LoadSceneAsync()); }

tarn::Routine SceneLoaderWithImageProgressBar::LoadSceneAsync() {
    std::shared_ptr<tarn::SceneLoadOperation> operation = runtime().LoadSceneAsync(_sceneIndexToLoad, _loadSceneMode);
    tarn::Ref<SceneLoaderWithImageProgressBar> self(this);
    // A raw pointer: the listener lives inside the operation, which must not own itself.
    tarn::SceneLoadOperation* loading = operation.get();
    operation->completed.AddListener([self, loading] {
        if (self) self->OperationCompleted(*loading);
    });
    bool animated = false;
    while (!operation->isDone()) {
        const float progress = operation->progress();
        if (_progressBarImage) _progressBarImage->SetFillAmount(progress * 0.5f);
        if (!animated && progress >= MIN_PROGRESS) {
            animated = true;
            if (_progressBarImage) {
                _progressTween = tarn::FillTo(tarn::TweenEngine::Of(runtime()), *_progressBarImage, MAX_PROGRESS, kFillSeconds);
            }
        }
        co_await tarn::WaitForEndOfFrame{};
    }
}

void SceneLoaderWithImageProgressBar::OperationCompleted(tarn::SceneLoadOperation&) {
    if (_progressTween) _progressTween.Kill(false);
    _onLoadSceneCompletedEvent.Invoke();
    _onLoadSceneCompletedEvent.RemoveAllListeners();
}

TARN_REFLECT(SceneLoaderWithImageProgressBar, "SceneLoaderWithImageProgressBar") {
    type.Field("_sceneIndexToLoad", &SceneLoaderWithImageProgressBar::_sceneIndexToLoad)
        .Field("_loadSceneMode", &SceneLoaderWithImageProgressBar::_loadSceneMode)
        .Field("_progressBarImage", &SceneLoaderWithImageProgressBar::_progressBarImage)
        .Field("_onLoadSceneCompletedEvent", &SceneLoaderWithImageProgressBar::_onLoadSceneCompletedEvent)
        .Operation("OnLoadSceneAsync", &SceneLoaderWithImageProgressBar::OnLoadSceneAsync);
}
