/*
 * Registers the skeleton file and scale of SkeletonDataAsset as reflected fields.
 */
#include "engine/skeleton/SkeletonDataAsset.h"

TARN_REFLECT(tarn::SkeletonDataAsset, "SkeletonDataAsset") {
    using tarn::SkeletonDataAsset;
    type.Field("_skeletonJson", &SkeletonDataAsset::_skeletonJson).Field("_scale", &SkeletonDataAsset::_scale);
}
