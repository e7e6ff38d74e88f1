/*
 * Passes the referenced object to the runtime's Destroy on an authored call; an empty reference
 * makes the call do nothing.
 */
#include "Utility/DestroyObjects/DestroySceneObject.h"

#include "engine/core/Runtime.h"

void DestroySceneObject::_Inspector_Destroy() {
    if (_destroyObj) runtime().Destroy(_destroyObj.get());
}

TARN_REFLECT(DestroySceneObject, "DestroySceneObject") {
    type.Field("_destroyObj", &DestroySceneObject::_destroyObj)
        .Operation("_Inspector_Destroy", &DestroySceneObject::_Inspector_Destroy);
}
