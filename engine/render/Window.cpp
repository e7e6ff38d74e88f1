#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace tarn {

namespace {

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

}  // namespace

Window::~Window() { Close(); }

bool Window::DisplayNamed(std::string* reason) {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    if (reason) *reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

bool Window::Open(const Settings& settings, std::string* reason) {
    Close();
    if (!DisplayNamed(reason)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = std::string("no display: SDL video did not start: ") + SDL_GetError();
        return false;
    }
    _videoStarted = true;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, SDL_WINDOW_RESIZABLE);
    if (_window == nullptr) {
        if (reason) *reason = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    Uint32 flags = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!settings.softwareRenderer) _renderer = SDL_CreateRenderer(_window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, flags | SDL_RENDERER_SOFTWARE);
    if (_renderer == nullptr) {
        if (reason) *reason = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        Close();
        return false;
    }
    return true;
}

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
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.kind = WindowEvent::Kind::Quit;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp;
                out.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                out.button = e.button.button;
                break;
            case SDL_MOUSEMOTION:
                out.kind = WindowEvent::Kind::MouseMove;
                out.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) continue;
                out.kind = WindowEvent::Kind::KeyDown;
                out.key = MapKey(e.key.keysym.sym);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    out.kind = WindowEvent::Kind::Resized;
                    out.size = OutputSize();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.kind = WindowEvent::Kind::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.kind = WindowEvent::Kind::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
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
