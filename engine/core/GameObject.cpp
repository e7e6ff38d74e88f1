/*
 * Keeps the scene tree consistent: who owns each object, which scene it belongs to and whether it
 * is active. An object is held by its parent's child list or by its scene's root list, and
 * re-parenting moves that ownership in two steps, detach then attach. Neither step touches the
 * active state, so SetParentObject refreshes it once the object is in its new place. Activation
 * flows from an object's components down to its children.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace tarn {

GameObject::GameObject(Runtime& runtime, std::string name, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), _runtime(&runtime), _time(&runtime.time()) {
    // Every object has a Transform, and it is pushed first so that it stays at index 0. The raw
    // pointer is taken before ownership moves into the list.
    if (!transform) transform = std::make_unique<Transform>();
    _transform = transform.get();
    _transform->SetName(this->name());
    _transform->_gameObject = this;
    _transform->_time = _time;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children go first so that no child outlives the parent it points to.
    _children.clear();
    _components.clear();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* added = component.get();
    added->_gameObject = this;
    added->_time = _time;
    if (added->name().empty()) added->SetName(name());
    // Listed before activation, so hooks that run inside ActivateComponent can already find it
    // with GetComponent. On an inactive object, activation waits for RefreshActiveInHierarchy.
    _components.push_back(std::move(component));
    if (_activeInHierarchy) _runtime->ActivateComponent(*added);
    return added;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

bool GameObject::ParentActive() const {
    if (_parent) return _parent->_activeInHierarchy;
    // A root counts as active only in a loaded scene, so a detached object, with neither parent
    // nor scene, stays inactive.
    return _scene && _scene->isLoaded();
}

void GameObject::RefreshActiveInHierarchy() {
    bool now = _activeSelf && ParentActive();
    // This also prunes the walk: a child whose own flag is off stays false when its parent turns
    // on, and its whole subtree is skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Hooks may add components or children, or flip this object again; walk by index and stop
    // as soon as the state this walk is delivering no longer holds.
    for (std::size_t i = 0; i < _components.size() && _activeInHierarchy == now; ++i) {
        Component& component = *_components[i];
        if (now) {
            _runtime->ActivateComponent(component);
        } else {
            _runtime->DeactivateComponent(component);
        }
    }
    for (std::size_t i = 0; i < _children.size() && _activeInHierarchy == now; ++i) {
        _children[i]->RefreshActiveInHierarchy();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

// Needs a parent or a scene, since one of them holds the owning list. The caller receives the
// ownership; _parent and _scene keep their old values until AttachTo sets them.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    // From the back: teardown removes the last root or child first.
    auto found = std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& p) { return p.get() == this; });
    TARN_ASSERT(found != siblings.rend(), "object missing from its owner");
    std::unique_ptr<GameObject> self = std::move(*found);
    // A reverse iterator's base() is one element further on, hence the step: in [A, B, C] with B
    // found, found.base() is C and next(found).base() is B.
    siblings.erase(std::next(found).base());
    return self;
}

void GameObject::AttachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index) {
    _parent = parent;
    // A parent's scene wins over the argument, and the whole subtree follows it.
    SetSceneRecursive(parent ? parent->_scene : scene);
    auto& siblings = parent ? parent->_children : scene->_roots;
    // An index that is negative or past the end appends.
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::SetParentObject(GameObject* parent, bool worldPositionStays) {
    if (parent == this || (parent && parent->transform().IsChildOf(transform()))) {
        Log::Error("cannot parent '" + name() + "' under itself or one of its descendants");
        return;
    }
    // World values are read before the move, because they depend on the old parent.
    Vector3 worldPosition = _transform->position();
    Quaternion worldRotation = _transform->rotation();
    Vector3 worldScale = _transform->lossyScale();
    Scene* scene = _scene ? _scene : _runtime->activeScene();
    if (!_parent && !_scene) {
        Log::Error("cannot re-parent the detached object '" + name() + "'");
        return;
    }
    if (parent == nullptr && !scene) return;
    if (parent == nullptr && _scene == &_runtime->dontDestroyOnLoadScene()) scene = _scene;
    std::unique_ptr<GameObject> self = DetachFromOwner();
    AttachTo(parent, scene, std::move(self));
    if (worldPositionStays) {
        _transform->SetPosition(worldPosition);
        _transform->SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->transform().lossyScale() : Vector3::One();
        // Local scale is world scale over parent scale: 6 under a parent of 2 gives 3. On an axis
        // where the parent scale is 0, the world value is kept as it is.
        auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
        _transform->SetLocalScale(
            {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y), divide(worldScale.z, parentScale.z)});
    }
    _transform->Touch();
    RefreshActiveInHierarchy();
}

}  // namespace tarn
