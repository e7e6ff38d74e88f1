/*
 * Turns keyframe timelines into bone and slot values of a pose at a given time. Apply samples each
 * timeline and combines the result with the skeleton's setup pose, while ResetKeyedToSetup writes
 * the plain setup values back to the same properties. Neither reads the pose's old values, so
 * repeated calls do not accumulate. Both index bones and slots straight from the timelines, so
 * skeleton, pose and animation must belong together.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace tarn {

namespace {

// The key in effect at `time`: the last one at or before it (the first one before all keys).
template <typename Value>
size_t KeyAt(const std::vector<Keyframe<Value>>& keys, float time) {
    // Needs keys sorted by time. Of several keys at the same time the last wins: with keys at 0,
    // 0.5, 0.5 and 1, time 0.5 finds index 3 and gives 2.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<Value>& key) { return t < key.time; });
    return next == keys.begin() ? 0 : static_cast<size_t>(next - keys.begin()) - 1;
}

// Needs at least one key, since index 0 is read even when the list is empty.
template <typename Value, typename Mix>
Value Sample(const std::vector<Keyframe<Value>>& keys, float time, Mix mix) {
    size_t index = KeyAt(keys, time);
    const Keyframe<Value>& key = keys[index];
    // Past this test key.time < time < next.time holds, so the division below never has a zero
    // divisor.
    if (index + 1 == keys.size() || time <= key.time)
        return key.value;
    const Keyframe<Value>& next = keys[index + 1];
    // With keys at 1 and 3, time 1.5 hands 0.25 to the curve, which bends it before the mix.
    return mix(key.value, next.value, key.curve.Apply((time - key.time) / (next.time - key.time)));
}

// Function objects rather than function pointers, so Sample inlines them.
constexpr auto MixFloat = [](float a, float b, float t) { return a + (b - a) * t; };
constexpr auto MixVector = [](Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); };
constexpr auto MixColor = [](Color a, Color b, float t) { return Color::Lerp(a, b, t); };

}  // namespace

void Animation::Apply(const Skeleton& skeleton, SkeletonPose& pose, float time) const {
    const std::vector<BoneData>& setup = skeleton.Data().Bones();
    for (const BoneRotateTimeline& timeline : _rotate)
        pose.bones[timeline.bone].rotation =
            setup[timeline.bone].rotation + Sample(timeline.keys, time, MixFloat);
    for (const BoneVectorTimeline& timeline : _translate) {
        Vector2 value = Sample(timeline.keys, time, MixVector);
        pose.bones[timeline.bone].x = setup[timeline.bone].x + value.x;
        pose.bones[timeline.bone].y = setup[timeline.bone].y + value.y;
    }
    // Scale keys are factors, not offsets: setup 2 with key 1.5 gives 3, and a key of 1 keeps the
    // setup scale.
    for (const BoneVectorTimeline& timeline : _scale) {
        Vector2 value = Sample(timeline.keys, time, MixVector);
        pose.bones[timeline.bone].scaleX = setup[timeline.bone].scaleX * value.x;
        pose.bones[timeline.bone].scaleY = setup[timeline.bone].scaleY * value.y;
    }
    // Names cannot be mixed, so the attachment switches in a step at each key.
    for (const SlotAttachmentTimeline& timeline : _attachment) {
        const std::string& name = timeline.keys[KeyAt(timeline.keys, time)].value;
        pose.slots[timeline.slot].attachment =
            name.empty() ? nullptr : skeleton.GetAttachment(timeline.slot, name);
    }
    // Colours replace the setup colour instead of combining with it.
    for (const SlotColorTimeline& timeline : _color)
        pose.slots[timeline.slot].color = Sample(timeline.keys, time, MixColor);
}

// Walks the same five timeline lists as Apply; a kind handled only there would keep its animated
// value after a reset.
void Animation::ResetKeyedToSetup(const Skeleton& skeleton, SkeletonPose& pose) const {
    const std::vector<BoneData>& setup = skeleton.Data().Bones();
    for (const BoneRotateTimeline& timeline : _rotate)
        pose.bones[timeline.bone].rotation = setup[timeline.bone].rotation;
    for (const BoneVectorTimeline& timeline : _translate) {
        pose.bones[timeline.bone].x = setup[timeline.bone].x;
        pose.bones[timeline.bone].y = setup[timeline.bone].y;
    }
    for (const BoneVectorTimeline& timeline : _scale) {
        pose.bones[timeline.bone].scaleX = setup[timeline.bone].scaleX;
        pose.bones[timeline.bone].scaleY = setup[timeline.bone].scaleY;
    }
    for (const SlotAttachmentTimeline& timeline : _attachment)
        pose.slots[timeline.slot].attachment = skeleton.SetupAttachment(timeline.slot);
    for (const SlotColorTimeline& timeline : _color)
        pose.slots[timeline.slot].color = skeleton.Data().Slots()[timeline.slot].color;
}

}  // namespace tarn
