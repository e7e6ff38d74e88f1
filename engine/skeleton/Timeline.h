#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Curve.h"

namespace tarn {

// A key of a timeline; its curve eases from this key to the next one.
template <typename Value>
struct Keyframe {
    float time = 0;
    Value value{};
    Curve curve;
};

// Rotation keys are degrees added to the bone's setup rotation.
struct BoneRotateTimeline {
    int bone = 0;
    std::vector<Keyframe<float>> keys;
};

// Translate keys are added to the setup position, scale keys multiply the setup scale.
struct BoneVectorTimeline {
    int bone = 0;
    std::vector<Keyframe<Vector2>> keys;
};

// Attachment keys hold an attachment name (empty for none) and switch without easing.
struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<Keyframe<std::string>> keys;
};

// Colour keys are absolute colours, not relative to the setup colour.
struct SlotColorTimeline {
    int slot = 0;
    std::vector<Keyframe<Color>> keys;
};

struct AnimationEvent {
    std::string name;
    float time = 0;
};

}  // namespace tarn
