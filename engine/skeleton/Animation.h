#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonPose.h"
#include "engine/skeleton/Timeline.h"

namespace tarn {

class Skeleton;

// A named set of timelines. Before its first key a timeline holds the first key's value, after
// its last key the last one's; its duration is the time of its last key (or event).
class Animation {
public:
    Animation() = default;
    explicit Animation(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    float Duration() const { return _duration; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

    const std::vector<BoneRotateTimeline>& RotateTimelines() const { return _rotate; }
    const std::vector<BoneVectorTimeline>& TranslateTimelines() const { return _translate; }
    const std::vector<BoneVectorTimeline>& ScaleTimelines() const { return _scale; }
    const std::vector<SlotAttachmentTimeline>& AttachmentTimelines() const { return _attachment; }
    const std::vector<SlotColorTimeline>& ColorTimelines() const { return _color; }

    // Writes the value at `time` of every property this animation keys into `pose`; the others
    // keep what `pose` held. Attachment names resolve through the skeleton's skins.
    void Apply(const Skeleton& skeleton, SkeletonPose& pose, float time) const;
    // Puts every property this animation keys back to the skeleton's setup pose in `pose`.
    void ResetKeyedToSetup(const Skeleton& skeleton, SkeletonPose& pose) const;

private:
    friend class SkeletonDataLoader;

    std::string _name;
    float _duration = 0;
    std::vector<BoneRotateTimeline> _rotate;
    std::vector<BoneVectorTimeline> _translate;
    std::vector<BoneVectorTimeline> _scale;
    std::vector<SlotAttachmentTimeline> _attachment;
    std::vector<SlotColorTimeline> _color;
    std::vector<AnimationEvent> _events;  // sorted by time
};

}  // namespace tarn
