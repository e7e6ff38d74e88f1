/*
 * Registers GameObject and Transform during static initialisation, so content can call SetActive
 * and author local position, rotation and scale, which are read through getters and written back
 * through setters.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

TARN_REFLECT(tarn::GameObject, "GameObject") { type.Operation("SetActive", &tarn::GameObject::SetActive); }

TARN_REFLECT(tarn::Transform, "Transform") {
    type.Property("localPosition", &tarn::Transform::localPosition, &tarn::Transform::SetLocalPosition)
        .Property("localEulerAngles", &tarn::Transform::localEulerAngles, &tarn::Transform::SetLocalEulerAngles)
        .Property("localScale", &tarn::Transform::localScale, &tarn::Transform::SetLocalScale);
}
