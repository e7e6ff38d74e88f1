#pragma once

#include "engine/core/Math.h"
#include "engine/device/DeviceProfile.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

class Runtime;

// The device screen one runtime draws on: resolution, safe area and density, taken from a device
// profile (the app picks one; tests set their own). It is also the logical frame the UI draws:
// one screen pixel is one frame pixel.
//
// Screen coordinates have their origin at the bottom left and y up (pointer positions, the safe
// area, Camera conversions); frame coordinates of the render layer have it at the top left with
// y down. FrameToScreen and ScreenToFrame convert between the two.
class Screen {
public:
    Screen() : Screen(DeviceProfile::Reference()) {}
    explicit Screen(const DeviceProfile& profile) { SetProfile(profile); }

    // The runtime's screen; a reference-profile screen is installed on first use when there is none.
    static Screen& Of(Runtime& runtime);

    void SetProfile(const DeviceProfile& profile) { _profile = profile; }
    // Another pixel size with the same density and insets (a resized window, a test).
    void SetResolution(int width, int height) {
        _profile.width = width;
        _profile.height = height;
    }

    const DeviceProfile& profile() const { return _profile; }
    int width() const { return _profile.width; }
    int height() const { return _profile.height; }
    Vector2 size() const { return {static_cast<float>(_profile.width), static_cast<float>(_profile.height)}; }
    float dpi() const { return _profile.dpi; }
    Rect safeArea() const { return _profile.SafeArea(); }

    Vector2 FrameToScreen(Vector2 frame) const { return {frame.x, static_cast<float>(_profile.height) - frame.y}; }
    Vector2 ScreenToFrame(Vector2 screen) const { return {screen.x, static_cast<float>(_profile.height) - screen.y}; }

private:
    DeviceProfile _profile;
};

}  // namespace tarn
