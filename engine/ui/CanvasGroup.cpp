#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace tarn {

CanvasGroupState CanvasGroup::Apply(CanvasGroupState above) const {
    if (!enabled()) return above;
    if (_ignoreParentGroups) above = {};
    return {above.alpha * _alpha, above.interactable && _interactable, above.blocksRaycasts && _blocksRaycasts};
}

CanvasGroupState CanvasGroup::StateAt(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object; at; at = at->parent()) chain.push_back(at);
    CanvasGroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const CanvasGroup* group : (*it)->GetComponents<CanvasGroup>()) state = group->Apply(state);
    }
    return state;
}

}  // namespace tarn

TARN_REFLECT(tarn::CanvasGroup, "CanvasGroup") {
    using tarn::CanvasGroup;
    type.Base<tarn::Component>()
        .Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups)
        .Operation("SetAlpha", &CanvasGroup::SetAlpha)
        .Operation("SetInteractable", &CanvasGroup::SetInteractable)
        .Operation("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}
