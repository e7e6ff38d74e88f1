#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderTypes.h"

struct SDL_Window;
struct SDL_Renderer;

namespace tarn {

// Escape on a desktop and the Back key on a phone are the same key to the game.
enum class Key { Back, F3, Other };

struct WindowEvent {
    enum class Kind { Quit, MouseDown, MouseUp, MouseMove, KeyDown, Resized, FocusGained, FocusLost };
    Kind kind = Kind::Quit;
    // Window pixels, the same as the renderer's output pixels (high-DPI scaling is not asked
    // for); map them with the frame's Letterbox.
    Vector2 position;
    int button = 0;  // 1 left, 2 middle, 3 right
    Key key = Key::Other;
    PixelSize size;  // Resized
};

// The desktop window the game draws into, with its SDL renderer. Draw through an
// SdlRenderBackend made over Renderer(); after its EndFrame the frame can be captured, then
// Present shows it.
class Window {
public:
    struct Settings {
        int width = 540;
        int height = 1200;
        std::string title = "Tarn";
        bool softwareRenderer = false;
        bool vsync = false;
        // Draw at the screen's own pixel density (a phone's browser); positions are still
        // reported in the renderer's output pixels.
        bool highDpi = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when there is no display to open on, so the caller can run headless.
    // SDL_VIDEODRIVER, when set, is trusted (dummy and offscreen need no display).
    bool Open(const Settings& settings, std::string* reason = nullptr);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // False with the reason when no display server is named in the environment.
    static bool DisplayNamed(std::string* reason = nullptr);

    SDL_Window* Handle() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    PixelSize OutputSize() const;
    // How a logical frame sits in the window now; maps mouse positions back to logical pixels.
    Letterbox Fit(Vector2 logicalSize) const {
        PixelSize output = OutputSize();
        return Letterbox::Fit(logicalSize, {static_cast<float>(output.width), static_cast<float>(output.height)});
    }
    void Present();
    // Everything that happened since the last call; key repeats are left out.
    std::vector<WindowEvent> PollEvents();
    // Whether the window was uncovered or shown since the last call (seen by PollEvents), so what
    // it shows must be presented again even if the frame did not change.
    bool TakeExposed() {
        const bool exposed = _exposed;
        _exposed = false;
        return exposed;
    }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _videoStarted = false;
    bool _exposed = true;
    // The finger that drives the pointer while it touches the screen.
    std::optional<std::int64_t> _pointerFinger;
};

}  // namespace tarn
