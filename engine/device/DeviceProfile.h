#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace tarn {

// A screen the game is laid out for: its pixel size, density and the insets that system bars and
// a notch take away from the usable area. Portrait throughout.
//
//   reference  1242 x 2208 at 401 dpi (a 5.5-inch phone), no insets; the size the UI is authored at
//   phone      1080 x 2400 at 400 dpi (about 6.6 inches), a notch: top 96 px, bottom 63 px
//              (gesture bar); safe area 1080 x 2241 from y = 63
//   tablet     1536 x 2048 at 264 dpi (about 9.7 inches), no insets
//   phone_small   720 x 1280 at 320 dpi (about 4.6 inches), no insets
//   phone_tall    1170 x 2532 at 460 dpi (about 6.1 inches), a notch: top 141 px, bottom 102 px
//                 (home indicator); safe area 1170 x 2289 from y = 102
//   tablet_large  2048 x 2732 at 264 dpi (about 12.9 inches), no insets
struct DeviceProfile {
    std::string name;
    int width = 0;
    int height = 0;
    float dpi = 0;
    int insetTop = 0;
    int insetBottom = 0;
    int insetLeft = 0;
    int insetRight = 0;

    // The usable area in screen pixels: origin at the bottom left, y up, so `y` is the distance of
    // its bottom edge from the bottom of the screen.
    Rect SafeArea() const;

    static DeviceProfile Reference();
    static DeviceProfile Phone();
    static DeviceProfile Tablet();
    static DeviceProfile PhoneSmall();
    static DeviceProfile PhoneTall();
    static DeviceProfile TabletLarge();
    static const std::vector<DeviceProfile>& All();
    // By name ("reference", "phone", "tablet", "phone_small", "phone_tall", "tablet_large"), or nothing.
    static std::optional<DeviceProfile> Find(std::string_view name);
};

}  // namespace tarn
