#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

class GameObject;

// What the canvas groups above an object (its own included) make of it.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Applies to everything on its object and below: alpha multiplies the drawn colours (nested
// groups multiply), blocksRaycasts = false lets the pointer through to whatever lies beneath,
// interactable = false makes the buttons below ignore clicks. A group with ignoreParentGroups
// starts afresh: the groups above it no longer count. A disabled group counts for nothing.
class CanvasGroup : public Component {
    TARN_REFLECTABLE;

public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // Folds this group into the state inherited from above.
    CanvasGroupState Apply(CanvasGroupState above) const;
    // The combined state at `object`, from the groups on it and its ancestors.
    static CanvasGroupState StateAt(const GameObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace tarn
