/*
 * Polls the key on each Update and flips the target's own active flag; with no target the press is
 * ignored.
 */
#include "Utility/ToggleActiveOnKey.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"

void ToggleActiveOnKey::Update() {
    if (!_target || !tarn::Input::Of(runtime()).GetKeyDown(_key)) return;
    _target->SetActive(!_target->activeSelf());
}

TARN_REFLECT(ToggleActiveOnKey, "ToggleActiveOnKey") {
    type.Field("_key", &ToggleActiveOnKey::_key).Field("_target", &ToggleActiveOnKey::_target);
}
