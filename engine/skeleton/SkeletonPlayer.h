#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonQuad.h"
#include "engine/ui/GraphicDrawContext.h"

namespace tarn {

// The posed skeleton and animation state behind a skeleton component, and how they are built,
// advanced and drawn. Both are none until a build from data succeeds.
class SkeletonPlayer {
public:
    // Replaces skeleton and state with new ones of `data` in the setup pose, wearing `skin` (none
    // or "default": the default skin) and playing `animation` on track 0 (none: nothing). An
    // unknown skin or animation is logged, naming `owner`, and left out. Null data leaves none.
    void Build(const std::shared_ptr<const SkeletonData>& data, const std::string& skin, const std::string& animation,
               bool loop, const std::string& owner);
    void Clear();

    Skeleton* skeleton() const { return _skeleton.get(); }
    AnimationState* state() const { return _state.get(); }

    // Advances the state by `delta` seconds and poses the skeleton with it.
    void Advance(float delta);
    // One textured triangle pair per visible slot, skeleton units times `unitScale` in the
    // context's local units, tinted by `tint`.
    void Draw(const GraphicDrawContext& context, float unitScale, Color tint);

private:
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    std::vector<SkeletonQuad> _quads;
};

}  // namespace tarn
