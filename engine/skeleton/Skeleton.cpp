/*
 * Holds one posable instance of shared skeleton data: local bone and slot poses, the world
 * transforms derived from them, and the attachments its skin supplies. Posing writes local values
 * only, so UpdateWorldTransform has to run afterwards, before ComputeQuads or anything else reads
 * the stored world transforms. Attachment names resolve through the current skin, then the default
 * one, and the setup pose's results are cached in _setupAttachments.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/core/Assert.h"

namespace tarn {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    TARN_ASSERT(_data, "a skeleton needs data");
    _skin = &_data->DefaultSkin();
    _bones.reserve(_data->Bones().size());
    for (const BoneData& bone : _data->Bones())
        _bones.emplace_back(bone);
    _slots.reserve(_data->Slots().size());
    for (const SlotData& slot : _data->Slots())
        _slots.emplace_back(slot);
    // The order matters: the lookup needs _skin, the setup pose copies the resolved attachments,
    // and the world transforms derive from that pose.
    ResolveSetupAttachments();
    SetToSetupPose();
    UpdateWorldTransform();
}

template <typename Item>
static Item* FindByName(std::vector<Item>& items, std::string_view name) {
    for (Item& item : items)
        if (item.Name() == name)
            return &item;
    return nullptr;
}

Bone* Skeleton::FindBone(std::string_view name) {
    return FindByName(_bones, name);
}
const Bone* Skeleton::FindBone(std::string_view name) const {
    // The cast only reuses the other overload's search; nothing is modified and the result is
    // const again.
    return const_cast<Skeleton*>(this)->FindBone(name);
}
Slot* Skeleton::FindSlot(std::string_view name) {
    return FindByName(_slots, name);
}
const Slot* Skeleton::FindSlot(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

// Multiplies each bone's local rotation and scale by its parent's finished transform, so it relies
// on parents coming first. Roots take the skeleton's own scale and position as parent. Under a
// parent at (10, 0) turned 90 degrees, a child at x 5 lands at (10, 5).
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : _bones) {
        float radians = bone.rotation * kDegToRad;
        float cosine = std::cos(radians), sine = std::sin(radians);
        float la = cosine * bone.scaleX, lb = -sine * bone.scaleY;
        float lc = sine * bone.scaleX, ld = cosine * bone.scaleY;
        float pa = _scaleX, pb = 0, pc = 0, pd = _scaleY, px = _x, py = _y;
        if (int parent = bone.ParentIndex(); parent >= 0) {
            const Bone& p = _bones[parent];
            pa = p._a;
            pb = p._b;
            pc = p._c;
            pd = p._d;
            px = p._worldX;
            py = p._worldY;
        }
        bone._a = pa * la + pb * lc;
        bone._b = pa * lb + pb * ld;
        bone._c = pc * la + pd * lc;
        bone._d = pc * lb + pd * ld;
        bone._worldX = pa * bone.x + pb * bone.y + px;
        bone._worldY = pc * bone.x + pd * bone.y + py;
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : _bones)
        bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : _slots) {
        slot.color = slot.Data().color;
        slot.attachment = _setupAttachments[slot.Index()];
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = _data->FindSkin(name);
    if (!skin)
        return false;
    _skin = skin;
    // Shown attachments are looked up again by name, so the slots keep their current state instead
    // of returning to the setup pose. A name found in neither skin empties the slot; slots already
    // empty stay so.
    for (Slot& slot : _slots) {
        if (slot.attachment)
            slot.attachment = GetAttachment(slot.Index(), slot.attachment->name);
    }
    ResolveSetupAttachments();
    return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (const RegionAttachment* found = _skin->FindAttachment(slot, name))
        return found;
    return _data->DefaultSkin().FindAttachment(slot, name);
}

const RegionAttachment* Skeleton::GetAttachment(std::string_view slot, std::string_view name) const {
    int index = _data->FindSlotIndex(slot);
    return index < 0 ? nullptr : GetAttachment(index, name);
}

// An empty name hides the slot and counts as success. An unknown slot or attachment changes
// nothing and returns false.
bool Skeleton::SetAttachment(std::string_view slotName, std::string_view name) {
    Slot* slot = FindSlot(slotName);
    if (!slot)
        return false;
    if (name.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    const RegionAttachment* attachment = GetAttachment(slot->Index(), name);
    if (!attachment)
        return false;
    slot->attachment = attachment;
    return true;
}

// Has to run again whenever _skin changes, or SetSlotsToSetupPose would bring back the old skin's
// images. Slots without a setup attachment stay null.
void Skeleton::ResolveSetupAttachments() {
    _setupAttachments.assign(_slots.size(), nullptr);
    for (const Slot& slot : _slots) {
        const std::string& name = slot.Data().attachment;
        if (!name.empty())
            _setupAttachments[slot.Index()] = GetAttachment(slot.Index(), name);
    }
}

void Skeleton::CapturePose(SkeletonPose& pose) const {
    pose.bones.resize(_bones.size());
    // Assigning a Bone to a BonePose copies only the local pose part; the world transform is not
    // captured.
    for (size_t i = 0; i < _bones.size(); ++i)
        pose.bones[i] = _bones[i];
    pose.slots.resize(_slots.size());
    for (size_t i = 0; i < _slots.size(); ++i)
        pose.slots[i] = _slots[i];
}

void Skeleton::RestorePose(const SkeletonPose& pose) {
    TARN_ASSERT(pose.bones.size() == _bones.size() && pose.slots.size() == _slots.size(),
                "a pose of another skeleton");
    // The cast assigns just the pose part, leaving the bone's data pointer and its now outdated
    // world transform as they were.
    for (size_t i = 0; i < _bones.size(); ++i)
        static_cast<BonePose&>(_bones[i]) = pose.bones[i];
    for (size_t i = 0; i < _slots.size(); ++i)
        static_cast<SlotPose&>(_slots[i]) = pose.slots[i];
}

void Skeleton::ComputeQuads(std::vector<SkeletonQuad>& quads) const {
    quads.clear();
    for (const Slot& slot : _slots) {
        const RegionAttachment* attachment = slot.attachment;
        if (!attachment)
            continue;
        // The skeleton's tint multiplies the slot's, so fading either to zero alpha drops the
        // quad.
        Color color = _color * slot.color;
        if (color.a <= 0)
            continue;
        const Bone& bone = _bones[slot.BoneIndex()];
        SkeletonQuad& quad = quads.emplace_back();
        // Skipped slots make the list shorter than _slots, so each quad carries its slot's index.
        quad.slot = slot.Index();
        quad.attachment = attachment;
        quad.color = color;
        for (int i = 0; i < 4; ++i)
            quad.positions[i] = bone.LocalToWorld(attachment->corners[i]);
        // Corners start at the bottom left while v = 0 is the top row, so the first two take v1
        // and the last two v0.
        quad.uvs = {Vector2{attachment->u0, attachment->v1}, Vector2{attachment->u1, attachment->v1},
                    Vector2{attachment->u1, attachment->v0}, Vector2{attachment->u0, attachment->v0}};
    }
}

}  // namespace tarn
