#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace tarn {

// Calls `visit` with every root object the UI layer looks at, in the order it draws them: the
// loaded scenes in load order, then the objects kept across scene loads.
template <class Visit>
void ForEachRootObject(const Runtime& runtime, Visit&& visit) {
    for (const auto& scene : runtime.scenes()) {
        if (!scene->isLoaded()) continue;
        for (std::size_t i = 0; i < scene->roots().size(); ++i) visit(*scene->roots()[i]);
    }
    const Scene& kept = runtime.dontDestroyOnLoadScene();
    for (std::size_t i = 0; i < kept.roots().size(); ++i) visit(*kept.roots()[i]);
}

}  // namespace tarn
