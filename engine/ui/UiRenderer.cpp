/*
 * Plays a draw list into the backend in one pass, keeping at most one clip open and carrying it
 * from item to item, so neighbours with the same clip share one push. It begins and ends a frame
 * only when the backend is not already in one.
 */
#include "engine/ui/UiRenderer.h"

#include <cmath>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicDrawContext.h"
#include "engine/ui/WorldRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace tarn {

void UiRenderer::Draw(RenderBackend& backend, TextureLibrary& textures, const UiDrawList& list, Color clear) {
    bool ownFrame = !backend.InFrame();
    if (ownFrame) {
        Vector2 size = list.frameSize();
        backend.BeginFrame(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), clear);
    }
    bool clipping = false;
    Rect current;
    for (const UiDrawItem& item : list.items()) {
        // The old clip is popped before the new one is pushed, so clips replace each other and
        // never nest.
        if (item.clipped != clipping || (clipping && !(item.clip == current))) {
            if (clipping) backend.PopClip();
            clipping = item.clipped;
            current = item.clip;
            if (clipping) backend.PushClip(current);
        }
        GraphicDrawContext context{backend, textures, item.frameFromLocal, item.alpha};
        if (item.graphic) {
            item.graphic->Draw(context);
        } else if (item.sprite) {
            item.sprite->Draw(context);
        }
    }
    // The last item may leave its clip open; it must be closed before the frame ends.
    if (clipping) backend.PopClip();
    if (ownFrame) backend.EndFrame();
}

}  // namespace tarn
