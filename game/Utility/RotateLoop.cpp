/*
 * Adds a fixed turn to the local rotation on each Update, gated by a flag that enabling sets and
 * disabling clears.
 */
#include "Utility/RotateLoop.h"

#include "engine/core/Transform.h"

void RotateLoop::Update() {
    if (!_isUpdate) return;
    tarn::Transform& turned = transform();
    turned.SetLocalRotation(turned.localRotation() * tarn::Quaternion::Euler(_value));
}

TARN_REFLECT(RotateLoop, "RotateLoop") { type.Field("_value", &RotateLoop::_value); }
