/*
 * Gives a mask access to its rectangle and obtains the runtime's UiSystem when it wakes.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

// Null when the object's transform is not a RectTransform.
RectTransform* RectMask::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void RectMask::Awake() { UiSystem::Of(runtime()); }

}  // namespace tarn

TARN_REFLECT(tarn::RectMask, "RectMask") { type.Base<tarn::Component>(); }
