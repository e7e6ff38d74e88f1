/*
 * Registers the follower reference for reflection; `bone` is left out.
 */
#include "Utility/Skeleton_Extension/SetBoneNameFromGOName.h"

TARN_REFLECT(SetBoneNameFromGOName, "SetBoneNameFromGOName") {
    type.Field("_boneFollower", &SetBoneNameFromGOName::_boneFollower);
}
