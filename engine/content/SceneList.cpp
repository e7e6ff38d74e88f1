#include "engine/content/SceneList.h"

#include "engine/core/Runtime.h"

namespace tarn {

void SceneList::ApplyTo(Runtime& runtime) const {
    runtime.SetSceneList(_scenes);
    runtime.SetAsyncLoadSeconds(_asyncLoadSeconds);
}

}  // namespace tarn

TARN_REFLECT(tarn::SceneList, "SceneList") {
    type.Field("scenes", &tarn::SceneList::_scenes).Field("asyncLoadSeconds", &tarn::SceneList::_asyncLoadSeconds);
}
