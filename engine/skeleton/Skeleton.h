#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonQuad.h"
#include "engine/skeleton/Slot.h"

namespace tarn {

// A posed instance of a SkeletonData, which it shares with other instances. Starts in the setup
// pose with the default skin and world transforms computed. After changing local poses (by hand
// or through AnimationState::Apply) call UpdateWorldTransform before reading world values or
// computing quads.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return _data; }

    std::vector<Bone>& Bones() { return _bones; }
    const std::vector<Bone>& Bones() const { return _bones; }
    // In draw order: the first slot is drawn first, behind the others.
    std::vector<Slot>& Slots() { return _slots; }
    const std::vector<Slot>& Slots() const { return _slots; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    // Parents first (bones are stored that way), roots placed by the skeleton's position and scale.
    void UpdateWorldTransform();

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Setup colours, and setup attachments looked up through the current skin.
    void SetSlotsToSetupPose();

    // Makes a named skin current; false (and nothing changes) for a name the data lacks.
    // "default" leaves only the default skin. Slots keep showing attachments of the same
    // names, now looked up in the new skin; slots showing nothing stay empty (SetSlotsToSetupPose
    // shows the new skin's setup attachments).
    bool SetSkin(std::string_view name);
    const Skin& CurrentSkin() const { return *_skin; }
    // Looks the name up in the current skin, then in the default skin.
    const RegionAttachment* GetAttachment(int slot, std::string_view name) const;
    const RegionAttachment* GetAttachment(std::string_view slot, std::string_view name) const;
    // Shows the named attachment on a slot, or nothing for an empty name; false (and nothing
    // changes) for an unknown slot or an attachment no skin in use has for it.
    bool SetAttachment(std::string_view slot, std::string_view name);
    // The slot's setup attachment as the current skin resolves it.
    const RegionAttachment* SetupAttachment(int slot) const { return _setupAttachments[slot]; }

    float X() const { return _x; }
    float Y() const { return _y; }
    void SetPosition(float x, float y) {
        _x = x;
        _y = y;
    }
    // A negative scale mirrors the whole skeleton (scaleX -1 flips it horizontally).
    float ScaleX() const { return _scaleX; }
    float ScaleY() const { return _scaleY; }
    void SetScale(float scaleX, float scaleY) {
        _scaleX = scaleX;
        _scaleY = scaleY;
    }
    // Tints every slot.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    void CapturePose(SkeletonPose& pose) const;
    void RestorePose(const SkeletonPose& pose);

    // One quad per slot that shows an attachment and is not fully transparent, in draw order.
    void ComputeQuads(std::vector<SkeletonQuad>& quads) const;

private:
    void ResolveSetupAttachments();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<const RegionAttachment*> _setupAttachments;
    const Skin* _skin;
    float _x = 0, _y = 0;
    float _scaleX = 1, _scaleY = 1;
    Color _color;
};

}  // namespace tarn
