#pragma once

#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

// A banner or MREC of the simulated network: where it sits and whether it is shown, for the app
// to draw (and tap) over the game.
struct AdView {
    std::string adUnitId;
    AdFormat format = AdFormat::Banner;
    BannerPosition position = BannerPosition::BottomCenter;  // banners only
    // Density-independent points, origin at the top left of the screen.
    Vector2 topLeft;
    Vector2 size;
    Color backgroundColor = Color::Clear();
    bool showing = false;
    // A creative is there to show (hidden until shown, like the view).
    bool loaded = false;
    std::string networkName;  // of the creative, when loaded
    int impressions = 0;

    // The view's rectangle in frame pixels.
    Rect PixelRect(float density) const { return {topLeft.x * density, topLeft.y * density, size.x * density, size.y * density}; }
};

}  // namespace tarn
