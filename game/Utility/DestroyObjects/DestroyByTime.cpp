/*
 * Removes its object after a delay: hideObject chooses between one delayed destroy requested in
 * Start and a deactivation counted in FixedUpdate.
 */
#include "Utility/DestroyObjects/DestroyByTime.h"

#include "engine/core/Runtime.h"

void DestroyByTime::Start() {
    if (!hideObject) runtime().Destroy(&gameObject(), destroyTime);
}

void DestroyByTime::FixedUpdate() {
    if (!hideObject) return;
    elapsedTime += time().deltaTime;
    // The limit is compared on each step, so in hide mode a SetTime call affects a count already
    // running.
    if (elapsedTime >= destroyTime) {
        gameObject().SetActive(false);
        elapsedTime = 0;
    }
}

TARN_REFLECT(DestroyByTime, "DestroyByTime") {
    type.Field("hideObject", &DestroyByTime::hideObject)
        .Field("destroyTime", &DestroyByTime::destroyTime)
        .Field("elapsedTime", &DestroyByTime::elapsedTime)
        .Operation("SetTime", &DestroyByTime::SetTime);
}
