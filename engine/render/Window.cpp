/*
 * Opens an SDL window with a renderer on a display server the environment names, and turns SDL's
 * events into the game's own. Open starts SDL's video, then makes the window, then the renderer; a
 * failure after the start goes back through Close, which undoes what was made so far. Mouse and
 * finger input leave PollEvents as one pointer, measured in output pixels. Uncovering the window
 * gives no event but sets a flag that stays until it is taken.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace tarn {

namespace {

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

Key MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_F3: return Key::F3;
        default: return Key::Other;
    }
}

// The SDL drivers of the display servers the environment names; empty when SDL_VIDEODRIVER
// chooses.
std::string NamedDisplayDrivers() {
    if (EnvSet("SDL_VIDEODRIVER")) return {};
    // With both servers named the list is "wayland,x11", and SDL tries the drivers in that order.
    std::string drivers;
    if (EnvSet("WAYLAND_DISPLAY")) drivers = "wayland";
    if (EnvSet("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
    return drivers;
}

// "DISPLAY ':99'", or both servers when both are named.
std::string NamedDisplays() {
    std::string named;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!EnvSet(name)) continue;
        // getenv cannot return null here, as EnvSet has just found a value.
        named += (named.empty() ? "" : " or ") + std::string(name) + " '" + std::getenv(name) + "'";
    }
    return named;
}

}  // namespace

Window::~Window() { Close(); }

bool Window::DisplayNamed(std::string* reason) {
#ifdef __EMSCRIPTEN__
    (void)reason;
    // In a browser the page is the display, so no variable is looked at.
    return true;
#endif
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    if (reason) *reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

bool Window::Open(const Settings& settings, std::string* reason) {
    // Opening again drops the old window first, so pointers taken from Handle or Renderer end
    // here, even when the new window then fails to open.
    Close();
    if (!DisplayNamed(reason)) return false;
    // Left to itself, SDL falls back to its offscreen driver when the named display cannot be
    // opened, and the game would run in a window nobody sees; so only the named servers are tried.
#ifdef __EMSCRIPTEN__
    const std::string drivers;
#else
    // Empty when SDL_VIDEODRIVER is set; then no hint is given and SDL follows the variable.
    const std::string drivers = NamedDisplayDrivers();
#endif
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The hint matters just while SDL picks its driver; it is taken back at once so that it does
    // not bind a later start.
    if (!drivers.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        if (reason) *reason = drivers.empty() ? std::string("no display: SDL video did not start: ") + SDL_GetError()
                                              : "no display: cannot open " + NamedDisplays();
        return false;
    }
    // From here on Close has a video start to undo; the return above comes before there is one.
    _videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL counts starts of a subsystem, so if video was already running under another driver the
    // start succeeds and the hint changes nothing. The name of the running driver is therefore
    // looked up in the list.
    if (!drivers.empty() && (driver == nullptr || drivers.find(driver) == std::string::npos)) {
        if (reason) *reason = "no display: cannot open " + NamedDisplays();
        Close();
        return false;
    }
    const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | (settings.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, windowFlags);
    if (_window == nullptr) {
        // SDL's message is read before Close, whose own SDL calls could replace it.
        if (reason) *reason = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    Uint32 flags = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!settings.softwareRenderer) _renderer = SDL_CreateRenderer(_window, -1, flags | SDL_RENDERER_ACCELERATED);
    // Reached by request or when no accelerated renderer could be made, so the renderer can be a
    // software one without the setting.
    if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, flags | SDL_RENDERER_SOFTWARE);
    if (_renderer == nullptr) {
        if (reason) *reason = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        Close();
        return false;
    }
    return true;
}

// The renderer goes before its window and the video subsystem last. Pointers and flag are cleared,
// so a second call does nothing; Open and the destructor rely on that.
void Window::Close() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoStarted = false;
}

PixelSize Window::OutputSize() const {
    PixelSize size;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &size.width, &size.height);
    return size;
}

void Window::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> events;
    // Mouse positions come in window units, which a high-density screen has fewer of than pixels.
    const PixelSize output = OutputSize();
    Vector2 pixelsPerUnit{1, 1};
    if (_window != nullptr) {
        int width = 0, height = 0;
        SDL_GetWindowSize(_window, &width, &height);
        // A window 540 units wide with 1080 output pixels gives 2, so a click at 100 is reported
        // at 200. Without a window, or with a size of zero, the factor stays 1 and nothing is
        // divided by zero.
        if (width > 0 && height > 0 && output.width > 0 && output.height > 0)
            pixelsPerUnit = {static_cast<float>(output.width) / static_cast<float>(width),
                             static_cast<float>(output.height) / static_cast<float>(height)};
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        // A `continue` inside this switch goes on to the next SDL event, so an event is passed on
        // just when its case ends in `break`.
        switch (e.type) {
            case SDL_QUIT:
                out.kind = WindowEvent::Kind::Quit;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports a touch as a mouse click; the finger events below carry it.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp;
                out.position = {static_cast<float>(e.button.x) * pixelsPerUnit.x,
                                static_cast<float>(e.button.y) * pixelsPerUnit.y};
                out.button = e.button.button;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                out.kind = WindowEvent::Kind::MouseMove;
                out.position = {static_cast<float>(e.motion.x) * pixelsPerUnit.x,
                                static_cast<float>(e.motion.y) * pixelsPerUnit.y};
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // And a mouse click as a touch, which the mouse events already carry.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) continue;
                // The first finger down is the pointer until it lifts; other fingers are ignored,
                // as a game of taps has no gestures.
                if (e.type == SDL_FINGERDOWN && !_pointerFinger) _pointerFinger = e.tfinger.fingerId;
                // Drops a second finger, and also the moves of a finger still down after the
                // pointer finger has lifted.
                if (!_pointerFinger || *_pointerFinger != e.tfinger.fingerId) continue;
                // Cleared after the test above, so the lift itself is still reported. The next
                // finger to come down becomes the pointer.
                if (e.type == SDL_FINGERUP) _pointerFinger.reset();
                out.kind = e.type == SDL_FINGERDOWN ? WindowEvent::Kind::MouseDown
                           : e.type == SDL_FINGERUP ? WindowEvent::Kind::MouseUp
                                                    : WindowEvent::Kind::MouseMove;
                // Finger positions are fractions of the window.
                out.position = {e.tfinger.x * static_cast<float>(output.width),
                                e.tfinger.y * static_cast<float>(output.height)};
                // A touch counts as the left button.
                out.button = 1;
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) continue;
                out.kind = WindowEvent::Kind::KeyDown;
                out.key = MapKey(e.key.keysym.sym);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this one for a change of size by the user and by code alike, while
                // SDL_WINDOWEVENT_RESIZED leaves out changes made by code.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    out.kind = WindowEvent::Kind::Resized;
                    // Read afresh, because `output` was measured before the events were polled.
                    out.size = OutputSize();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.kind = WindowEvent::Kind::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.kind = WindowEvent::Kind::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    // Kept in a flag for TakeExposed, so several of these in one poll ask for one
                    // new Present.
                    _exposed = true;
                    continue;
                } else {
                    continue;
                }
                break;
            default:
                continue;
        }
        events.push_back(out);
    }
    return events;
}

}  // namespace tarn
