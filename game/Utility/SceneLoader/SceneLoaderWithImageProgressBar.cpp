/*
 * Runs a scene load as a routine that polls the operation once a frame, copying its progress to
 * the image and later leaving the image to a fill tween. When there is an image, the operation is
 * held through allowSceneActivation until the routine releases it, or until OnDisable does if that
 * comes first. Completion arrives separately, through a listener on the operation that ends the
 * tween and runs the event list.
 */
#include "Utility/SceneLoader/SceneLoaderWithImageProgressBar.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiTweens.h"

void SceneLoaderWithImageProgressBar::OnLoadSceneAsync() { StartRoutine(LoadSceneAsync()); }

void SceneLoaderWithImageProgressBar::OnDisable() {
    // The routine that would let a held scene in ends with this component: let it in now.
    if (auto held = _heldOperation.lock()) held->allowSceneActivation = true;
    _heldOperation.reset();
}

tarn::Routine SceneLoaderWithImageProgressBar::LoadSceneAsync() {
    std::shared_ptr<tarn::SceneLoadOperation> operation = runtime().LoadSceneAsync(_sceneIndexToLoad, _loadSceneMode);
    // The load can outlive this component, so the listener tests a Ref instead of trusting `this`.
    tarn::Ref<SceneLoaderWithImageProgressBar> self(this);
    // A raw pointer: the listener lives inside the operation, which must not own itself.
    tarn::SceneLoadOperation* loading = operation.get();
    operation->completed.AddListener([self, loading] {
        if (self) self->OperationCompleted(*loading);
    });
    // With a bar to show, the scene comes in only once the bar has been seen full.
    if (_progressBarImage && !operation->isDone()) {
        // An operation that is already done is not held, since the loop below would not run to
        // release it.
        operation->allowSceneActivation = false;
        _heldOperation = operation;
    }
    // Once true, the tween alone drives the fill; copying progress as well would overwrite it each
    // frame.
    bool animated = false;
    while (!operation->isDone()) {
        const float progress = operation->progress();
        if (!animated && _progressBarImage) _progressBarImage->SetFillAmount(progress);
        if (!animated && progress >= MIN_PROGRESS) {
            animated = true;
            if (_progressBarImage) {
                _progressTween = tarn::FillTo(tarn::TweenEngine::Of(runtime()), *_progressBarImage, MAX_PROGRESS, kFillSeconds)
                                     .SetUnscaled(true);
            }
        }
        // From progress 0.9 the tween takes 0.3 s and the wait another 0.1 s, both in real time,
        // so a stopped game clock does not hold the scene back. Testing allowSceneActivation keeps
        // the wait from repeating while the released scene finishes loading.
        if (animated && !operation->allowSceneActivation && !_progressTween.IsActive()) {
            co_await tarn::WaitForSecondsRealtime(kFullSeconds);
            operation->allowSceneActivation = true;
            _heldOperation.reset();
        }
        co_await tarn::WaitForEndOfFrame{};
    }
}

void SceneLoaderWithImageProgressBar::OperationCompleted(tarn::SceneLoadOperation&) {
    if (_progressTween) _progressTween.Kill(false);
    _onLoadSceneCompletedEvent.Invoke();
    // Cleared only after the invoke, so that the listeners still hear this load.
    _onLoadSceneCompletedEvent.RemoveAllListeners();
}

TARN_REFLECT(SceneLoaderWithImageProgressBar, "SceneLoaderWithImageProgressBar") {
    type.Field("_sceneIndexToLoad", &SceneLoaderWithImageProgressBar::_sceneIndexToLoad)
        .Field("_loadSceneMode", &SceneLoaderWithImageProgressBar::_loadSceneMode)
        .Field("_progressBarImage", &SceneLoaderWithImageProgressBar::_progressBarImage)
        .Field("_onLoadSceneCompletedEvent", &SceneLoaderWithImageProgressBar::_onLoadSceneCompletedEvent)
        .Operation("OnLoadSceneAsync", &SceneLoaderWithImageProgressBar::OnLoadSceneAsync);
}
