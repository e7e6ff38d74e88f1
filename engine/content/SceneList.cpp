/*
 * Hands the authored scene names and the async load time to the runtime, and declares how both are
 * read from content and checked.
 */
#include "engine/content/SceneList.h"

#include "engine/core/Runtime.h"

namespace tarn {

void SceneList::ApplyTo(Runtime& runtime) const {
    runtime.SetSceneList(_scenes);
    runtime.SetAsyncLoadSeconds(_asyncLoadSeconds);
}

}  // namespace tarn

TARN_REFLECT(tarn::SceneList, "SceneList") {
    type.Field("scenes", &tarn::SceneList::_scenes)
        .Field("asyncLoadSeconds", &tarn::SceneList::_asyncLoadSeconds)
        .Check([](const tarn::SceneList& list, tarn::ValueCheck& check) {
            // The app opens the first scene and waits on the others: each must be there.
            if (list._scenes.empty())
                check.Fault("scenes", "the scene list needs at least one scene");
            // Goes through the whole list instead of stopping at the first miss, so each bad entry
            // gets its own fault: with "Home" second and its file absent, the fault is at
            // "scenes/1".
            for (std::size_t i = 0; i < list._scenes.size(); ++i) {
                const std::string& name = list._scenes[i];
                if (name.empty() || !check.HasContent("Scenes/" + name)) {
                    check.Fault("scenes/" + std::to_string(i),
                                "no scene '" + name + "' (Scenes/" + name + ".json)");
                }
            }
        });
}
