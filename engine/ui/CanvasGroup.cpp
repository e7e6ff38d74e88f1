/*
 * Combines the settings of nested canvas groups in two ways that agree. Apply folds one group into
 * a state handed down from above, while StateAt starts at an object and collects the groups on the
 * way up to the root. Both skip disabled groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace tarn {

CanvasGroupState CanvasGroup::Apply(CanvasGroupState above) const {
    if (!enabled()) return above;
    // Only the inherited state is reset; the group's own values still count. With 0.5 above and
    // 0.8 here, alpha is 0.8 instead of 0.4.
    if (_ignoreParentGroups) above = {};
    return {above.alpha * _alpha, above.interactable && _interactable, above.blocksRaycasts && _blocksRaycasts};
}

CanvasGroupState CanvasGroup::StateAt(const GameObject& object) {
    // Walked upwards: products and conjunctions do not care about order, and the first group
    // that ignores its parents ends the walk.
    CanvasGroupState state;
    for (const GameObject* at = &object; at; at = at->parent()) {
        const auto& components = at->components();
        // Backwards, so that a group ignoring its parents also cuts off groups listed before it on
        // the same object, as calling Apply in component order would.
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            const auto* group = dynamic_cast<const CanvasGroup*>(it->get());
            if (!group || !group->enabled()) continue;
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
            if (group->_ignoreParentGroups) return state;
        }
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
