#pragma once

#include <string>
#include <vector>

#include "engine/device/DeviceProfile.h"

// tarn-game --check-layout: plays the shipped content headless on a device profile, drawing
// nothing, and looks at each screen once its layout has settled: the home screen, every popup
// template shown over it, and the first stage of every level with its answer row up. A fault is
// one line "DEVICE SCREEN OBJECT-PATH: fault":
//   - a button or a text partly off the screen, or outside the safe area;
//   - a text that overflows its rectangle at the smallest size it may take;
//   - two buttons that overlap;
//   - a button smaller than kMinButtonMillimetres across, at the profile's dpi.
class LayoutCheck {
public:
    struct Fault {
        std::string device, screen, path, what;
        std::string ToString() const { return device + " " + screen + " " + path + ": " + what; }
    };

    explicit LayoutCheck(std::string contentDir) : _contentDir(std::move(contentDir)) {}

    std::vector<Fault> Check(const tarn::DeviceProfile& profile);

    // Checks the named profile, or every one when the name is empty; prints each fault on stdout.
    // Returns the exit code: 0 without faults, 1 with any (or when the content cannot be played).
    static int Run(const std::string& contentDir, const std::string& device);

    static constexpr float kMinButtonMillimetres = 7.0f;
    // Game time given to a screen to finish its entrance before it is looked at.
    static constexpr double kSettleSeconds = 1.5;
    static constexpr double kAnswerRowSeconds = 0.8;
    // A level whose answer row is not up by then is reported.
    static constexpr double kLevelTimeoutSeconds = 60.0;
    // Less than this much off an edge, or of overlap, is rounding.
    static constexpr float kSlackPixels = 0.5f;

private:
    std::string _contentDir;
};
