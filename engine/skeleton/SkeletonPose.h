#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/RegionAttachment.h"

namespace tarn {

// The animatable part of a bone: its local pose relative to the parent.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees
    float scaleX = 1, scaleY = 1;
};

// The animatable part of a slot.
struct SlotPose {
    Color color;
    const RegionAttachment* attachment = nullptr;
};

// Local pose of every bone and slot of one skeleton, by index: the buffer animations are
// evaluated and blended in before the result is written to the skeleton.
struct SkeletonPose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
};

}  // namespace tarn
