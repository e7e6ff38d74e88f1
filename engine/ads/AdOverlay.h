#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/device/InputEvent.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

struct AdView;
class FullscreenAd;
class RenderBackend;
class Runtime;
class Screen;
class SimulatedAdNetwork;

// What the simulated network shows over the game, drawn and tapped as a phone's ad SDK would:
// the shown banners and MRECs at their places, and the full-screen ad on top of everything (its
// format, network, playback progress, the close countdown and then the close button).
//
// Drawing is an overlay of the UiSystem, so it lands in every frame the UI draws (the window's
// and the app's offscreen captures) after the game's UI. Pointer input goes through the Input
// service's interceptor first: while a full-screen ad shows, every pointer event is the ad's (a
// tap on the close button closes it once the countdown is over, a tap elsewhere clicks it); a
// press on a shown banner or MREC is the view's, and its tap clicks it. What the overlay takes
// never reaches the UI or the game.
//
// The network, the screen and the ad are looked up each time, so a replaced network or a new
// device profile is followed at once.
class AdOverlay {
public:
    // The runtime's overlay, made a service and hooked into its UiSystem and Input on first call.
    static AdOverlay& Install(Runtime& runtime);
    static AdOverlay* Of(const Runtime& runtime);

    explicit AdOverlay(Runtime& runtime);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Into the frame the backend is in, over whatever is drawn.
    void Draw(RenderBackend& backend) const;
    // The interceptor's test: true when the event is the overlay's.
    bool TakePointerEvent(const InputEvent& event);

    // Screen pixels of the device profile (origin at the bottom left, y up, as Input positions and
    // Screen::safeArea): the centre of a rect is where to tap.
    // The close button, while a full-screen ad shows and the button works.
    std::optional<Rect> CloseButtonPixelRect() const;
    // The whole screen, while a full-screen ad shows.
    std::optional<Rect> FullscreenPixelRect() const;

private:
    enum class Press { None, Close, Fullscreen, View };

    const SimulatedAdNetwork* Network() const;
    SimulatedAdNetwork* Network();
    Screen& DeviceScreen() const;
    Rect CloseButtonFrameRect() const;
    // The shown, loaded banner or MREC under a frame point, the last drawn first.
    const AdView* ViewAt(Vector2 framePoint) const;
    void DrawView(RenderBackend& backend, const AdView& view, float density) const;
    void DrawFullscreen(RenderBackend& backend, const FullscreenAd& ad) const;

    Runtime& _runtime;
    std::shared_ptr<AdOverlay*> _token;
    Press _press = Press::None;
    std::string _pressedView;
};

}  // namespace tarn
