#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace tarn {

class Component;
class Transform;
class Runtime;
class Scene;

// A node of the scene tree: a name, a tag, an own active flag, a Transform (always the first
// component) and further components in order. A GameObject owns its components and its children.
class GameObject final : public Object {
public:
    // Creates a detached object; it becomes live when attached to a loaded scene or a live parent.
    // Use Runtime::CreateGameObject or Runtime::Instantiate in game code.
    GameObject(Runtime& runtime, std::string name, std::unique_ptr<Transform> transform = nullptr);
    ~GameObject() override;

    Runtime& runtime() const { return *_runtime; }
    const Time& time() const { return *_time; }
    Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Marked for destruction at the end of this frame.
    bool destroyMarked() const { return _destroyMarked; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }
    // This object first, then its descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return nullptr;
        if (auto* match = GetComponent<T>()) return match;
        for (const auto& child : _children) {
            if (auto* match = child->GetComponentInChildren<T>(includeInactive)) return match;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const auto& child : _children) child->GetComponentsInChildren(found, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* at = this; at; at = at->_parent) {
            if (auto* match = at->GetComponent<T>()) return match;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;

    void SetParentObject(GameObject* parent, bool worldPositionStays);
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index = -1);
    void SetSceneRecursive(Scene* scene);
    bool ParentActive() const;
    void RefreshActiveInHierarchy();

    Runtime* _runtime;
    const Time* _time;
    Transform* _transform;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyMarked = false;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

}  // namespace tarn
