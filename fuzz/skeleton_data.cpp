// Feeds arbitrary bytes to the skeleton loader and animates whatever loads: faults must come
// back as content errors, never as a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    tarn::ContentErrors errors;
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    auto data = tarn::SkeletonDataLoader::LoadText(text, "fuzz.json", ".", errors);
    // A null result is the normal answer to bad input, so the run ends quietly.
    if (!data)
        return 0;
    tarn::Skeleton skeleton(data);
    tarn::AnimationState state(data);
    std::vector<tarn::SkeletonQuad> quads;
    // Skeleton and state carry over between animations, so each one starts from what the last left
    // behind.
    for (const tarn::Animation& animation : data->Animations()) {
        state.SetAnimation(0, animation.Name(), true);
        state.AddAnimation(0, animation.Name(), false, 0)->SetMixDuration(0.2f);
        // Four steps of 0.3 add up to 1.2 seconds, and one step outlasts the 0.2 mix.
        for (int frame = 0; frame < 4; ++frame) {
            state.Update(0.3f);
            state.Apply(skeleton);
            // World transforms must follow the applied pose and come before the quads.
            skeleton.UpdateWorldTransform();
            skeleton.ComputeQuads(quads);
        }
    }
    state.SetEmptyAnimations(0.1f);
    // This step is longer than the 0.1 fade to empty.
    state.Update(0.2f);
    state.Apply(skeleton);
    return 0;
}
