/*
 * Keeps the scene's destructor where GameObject is complete, and finds its first root by name.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace tarn {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : _roots) {
        if (root->name() == name) return root.get();
    }
    return nullptr;
}

}  // namespace tarn
