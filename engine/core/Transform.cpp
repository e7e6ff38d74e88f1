/*
 * Works out world placement on demand by walking up the parents; only the local position, rotation
 * and scale are stored. World setters convert into the parent's space and then go through the
 * local setters, which call Touch so the version moves. Parent, child and sibling methods read or
 * change the GameObject tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tarn {

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    Touch();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Stored at unit length, so rotations multiplied along the parent chain stay pure rotations.
    _localRotation = rotation.Normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    Touch();
}

Transform* Transform::parent() const {
    GameObject* parentObject = gameObject().parent();
    return parentObject ? &parentObject->transform() : nullptr;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    Transform* up = parent();
    // The local matrix applies first, then the parent's. Under an unrotated root at x = 10 with
    // scale 2, local x = 1 lands at world x = 12.
    return up ? up->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    Transform* up = parent();
    return up ? up->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    Transform* up = parent();
    return up ? up->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    Transform* up = parent();
    // World is parent times local, so local is the parent's inverse times world; quaternion
    // products do not commute, so the order matters.
    SetLocalRotation(up ? up->rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
    Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), _localScale) : _localScale;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject().SetParentObject(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

Transform& Transform::root() {
    Transform* at = this;
    while (Transform* up = at->parent()) at = up;
    return *at;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[index]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject& self = gameObject();
    // With neither parent nor scene, the object's own children stand in as the list; it is never
    // among them, so the result is 0.
    const auto& siblings = self.parent() ? self.parent()->children() : self.scene() ? self.scene()->roots()
                                                                                    : self.children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    if (!self.parent() && !self.scene()) return;
    // Scene and parent are read before detaching, so the object goes back to the same owner.
    Scene* scene = self.scene();
    GameObject* up = self.parent();
    std::unique_ptr<GameObject> owned = self.DetachFromOwner();
    // Negative indices become 0. SetAsLastSibling passes INT_MAX, so AttachTo has to accept an
    // index past the end.
    self.AttachTo(up, scene, std::move(owned), std::max(index, 0));
    if (up) up->transform().Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(INT_MAX); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

// An empty path gives this transform. The first child with a matching name is taken with no
// backtracking: if two children are named "a" and only the second has "b", "a/b" gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->gameObject().children()) {
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        }
        at = next;
        // The last part empties the path and ends the loop. A trailing slash does too, so "a/"
        // finds "a".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace tarn
