#pragma once

// Skeleton files (JSON), as read by SkeletonDataLoader.
//
// A skeleton is a tree of bones, slots that show one image each on a bone (in draw order, first
// drawn first), skins that say which image a slot shows under which name, and animations.
// Coordinates are in world units with y up; angles are degrees, counter-clockwise. Example:
//
//   {
//     "bones": [
//       {"name": "root"},
//       {"name": "body", "parent": "root", "y": 40, "length": 50},
//       {"name": "head", "parent": "body", "x": 50, "rotation": 90, "scaleX": 1, "scaleY": 1}
//     ],
//     "slots": [
//       {"name": "body", "bone": "body", "attachment": "body"},
//       {"name": "head", "bone": "head", "attachment": "head", "color": "ffffffff"}
//     ],
//     "skins": [
//       {"name": "default", "attachments": {
//         "body": {"body": {"image": "images/body.png", "width": 60, "height": 100}},
//         "head": {"head": {"image": "images/head.png", "width": 48, "height": 48, "x": 20,
//                           "rotation": -90, "uv": [0, 0, 0.5, 1]}}}},
//       {"name": "gold", "attachments": {
//         "head": {"head": {"image": "images/head-gold.png", "width": 48, "height": 48}}}}
//     ],
//     "animations": [
//       {"name": "dance",
//        "bones": {
//          "body": {"rotate": [{"time": 0, "value": 0, "curve": [0.4, 0, 0.6, 1]},
//                              {"time": 0.5, "value": 15}, {"time": 1, "value": 0}],
//                   "translate": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, 8]}],
//                   "scale": [{"time": 0.25, "value": [1.1, 0.9], "curve": "stepped"}]}},
//        "slots": {
//          "head": {"attachment": [{"time": 0.8, "value": null}, {"time": 0.9, "value": "head"}],
//                   "color": [{"time": 0, "value": "ffffffff"}, {"time": 1, "value": "ff000080"}]}},
//        "events": [{"name": "step", "time": 0.5}]}
//     ]
//   }
//
// Bones: "name" (required, unique), "parent" (a bone listed earlier; none for a root), setup pose
//   "x", "y", "rotation", "scaleX", "scaleY" relative to the parent (defaults 0, 0, 0, 1, 1) and
//   "length" (0).
// Slots: "name" (required, unique), "bone" (required), "attachment" (setup attachment name, or
//   null / absent for none; it must exist in some skin for that slot), "color" as "rrggbb" or
//   "rrggbbaa" hex, "#" allowed (white).
// Skins: "name" (required, unique; the skin named "default" is searched after the current one)
//   and "attachments": slot name -> attachment name -> region. A region has "image" (required,
//   an image path (PNG or SVG) relative to this file's folder, which must exist and stay inside it),
//   "width" and "height" (required, above 0), "x", "y", "rotation", "scaleX", "scaleY" placing
//   the image's centre in the bone's space, and "uv": [u0, v0, u1, v1] for a part of the image
//   (default [0, 0, 1, 1], v = 0 at the top).
// Animations: "name" (required, unique), "bones": bone name -> "rotate" | "translate" | "scale",
//   "slots": slot name -> "attachment" | "color", and "events". A timeline is a list of keys
//   {"time", "value", "curve"}: "time" in seconds (default 0), 0 or later and strictly rising
//   from key to key; "value" required.
//   Values: rotate a number of degrees added to the setup rotation; translate [x, y] added to
//   the setup position; scale [x, y] multiplying the setup scale; attachment a name or null;
//   color a colour string. "curve" eases from this key to the next: "linear" (default),
//   "stepped" (hold until the next key) or [cx1, cy1, cx2, cy2], a bezier from (0, 0) to (1, 1)
//   in normalised time and value with cx1 and cx2 in 0..1. Events are {"name", "time"}.
//   Before its first key a timeline holds that key's value, after its last key the last one's.
//   An animation lasts until its last key or event.
// Unknown fields are errors, so a misspelt name is reported instead of ignored.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/SlotData.h"

namespace tarn {

// The shared, read-only description of a skeleton; posed instances are Skeleton objects.
class SkeletonData {
public:
    // The file's stem, for messages.
    const std::string& Name() const { return _name; }
    const std::filesystem::path& Folder() const { return _folder; }

    const std::vector<BoneData>& Bones() const { return _bones; }
    const std::vector<SlotData>& Slots() const { return _slots; }
    // The default skin first (empty when the file has none), then the named skins in file order.
    const std::vector<Skin>& Skins() const { return _skins; }
    const Skin& DefaultSkin() const { return _skins.front(); }
    // In file order, as authoring tools list them.
    const std::vector<Animation>& Animations() const { return _animations; }

    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;

private:
    friend class SkeletonDataLoader;

    // Only the loader builds data, so every instance has its default skin.
    SkeletonData() = default;

    std::string _name;
    std::filesystem::path _folder;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<Skin> _skins;
    std::vector<Animation> _animations;
};

}  // namespace tarn
