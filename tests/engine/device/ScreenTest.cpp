/*
 * Builds a Screen from each named device profile and compares its pixels, density and safe area
 * with a table of expected values. A second test takes the Screen that belongs to a Runtime,
 * switches its profile, converts points both ways and then changes its resolution. Those steps
 * share one Screen, so each expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/device/DeviceProfile.h"
#include "engine/device/Screen.h"

using namespace tarn;

namespace {

struct ProfileCase {
    const char* name;
    int width, height;
    float dpi;
    Rect safeArea;
    bool tablet;
};

}  // namespace

TEST(ScreenTest, ProfilesGiveResolutionSafeAreaAndDensity) {
    const ProfileCase cases[] = {
        {"reference", 1242, 2208, 401, {0, 0, 1242, 2208}, false},
        {"phone", 1080, 2400, 400, {0, 63, 1080, 2400 - 96 - 63}, false},
        {"tablet", 1536, 2048, 264, {0, 0, 1536, 2048}, true},
        {"phone_small", 720, 1280, 320, {0, 0, 720, 1280}, false},
        {"phone_tall", 1170, 2532, 460, {0, 102, 1170, 2532 - 141 - 102}, false},
        {"tablet_large", 2048, 2732, 264, {0, 0, 2048, 2732}, true},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = DeviceProfile::Find(c.name);
        // Stops the test here on an unknown name, since the next line dereferences the optional.
        ASSERT_TRUE(profile.has_value());
        Screen screen(*profile);
        EXPECT_EQ(screen.width(), c.width);
        EXPECT_EQ(screen.height(), c.height);
        EXPECT_FLOAT_EQ(screen.dpi(), c.dpi);
        EXPECT_EQ(screen.safeArea(), c.safeArea);
        // The game's tablet rule: a diagonal of 7 inches or more.
        float diagonal = std::hypot(c.width / c.dpi, c.height / c.dpi);
        // The tablet profile gives 1536/264 by 2048/264, about 5.8 by 7.8 inches and 9.7 across;
        // the phone profile gives about 6.6.
        EXPECT_EQ(diagonal >= 7, c.tablet) << diagonal;
    }
    EXPECT_FALSE(DeviceProfile::Find("watch").has_value());
}

TEST(ScreenTest, TheRuntimeScreenDefaultsToTheReferenceAndConvertsFramePoints) {
    Runtime runtime;
    Screen& screen = Screen::Of(runtime);
    EXPECT_EQ(&Screen::Of(runtime), &screen);
    EXPECT_EQ(screen.profile().name, "reference");
    screen.SetProfile(DeviceProfile::Phone());
    // Frame pixels count down from the top, screen pixels up from the bottom.
    EXPECT_EQ(screen.FrameToScreen({10, 0}), (Vector2{10, 2400}));
    EXPECT_EQ(screen.ScreenToFrame({10, 2400}), (Vector2{10, 0}));
    screen.SetResolution(540, 1200);
    EXPECT_EQ(screen.size(), (Vector2{540, 1200}));
    // Halving the resolution leaves the profile's density alone.
    EXPECT_FLOAT_EQ(screen.dpi(), 400);
}
