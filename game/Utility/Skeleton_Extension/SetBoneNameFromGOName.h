#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/BoneFollower.h"

// Carries a bone follower on the same object and a bone, for authoring tools; it does nothing
// while the game runs.
class SetBoneNameFromGOName : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    tarn::BoneFollower* boneFollower() const { return _boneFollower.get(); }

    // Not authored: a bone exists only in a built skeleton.
    tarn::Bone* bone = nullptr;

private:
    tarn::Ref<tarn::BoneFollower> _boneFollower;
};
