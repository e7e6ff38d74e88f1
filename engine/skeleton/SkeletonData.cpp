/*
 * Answers lookups by name in loaded skeleton data. Bones and slots can be found as an index or a
 * pointer, skins and animations as a pointer; a miss gives -1 or null. Each lookup is a linear
 * scan with exact, case-sensitive comparison.
 */
#include "engine/skeleton/SkeletonData.h"

namespace tarn {

namespace {

// Returns the first match. SkeletonDataLoader calls this through FindBoneIndex and FindSlotIndex
// while it is still filling the lists, so it sees the items accepted so far.
template <typename Item>
int IndexByName(const std::vector<Item>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

int SkeletonData::FindBoneIndex(std::string_view name) const {
    return IndexByName(_bones, name);
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
    return IndexByName(_slots, name);
}

const BoneData* SkeletonData::FindBone(std::string_view name) const {
    int index = FindBoneIndex(name);
    // The pointer leads into the vector and is valid as long as the SkeletonData lives.
    return index < 0 ? nullptr : &_bones[index];
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    int index = FindSlotIndex(name);
    return index < 0 ? nullptr : &_slots[index];
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& skin : _skins)
        if (skin.Name() == name)
            return &skin;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& animation : _animations)
        if (animation.Name() == name)
            return &animation;
    return nullptr;
}

}  // namespace tarn
