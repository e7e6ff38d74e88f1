/*
 * Checks how Window behaves on SDL when no screen can be seen. Some tests remove or misdirect the
 * display variables and expect Open to fail with a reason; the others pick SDL's dummy driver,
 * then read a drawn frame back from a PNG or push SDL events and compare what PollEvents returns.
 * The environment is shared by the whole process, so each test declares its EnvOverride before its
 * Window: locals are destroyed in reverse, and the old values return after the window has gone.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace tarn;

namespace {

// SDL's X11 start-up leaves a libdbus buffer behind when it fails, which is not ours to free.
struct IgnoreLibraryLeaks {
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker skips what this thread allocates between the two calls. They must stay
    // paired, which the scope of the object ensures even when a test returns early.
    IgnoreLibraryLeaks() { __lsan_disable(); }
    ~IgnoreLibraryLeaks() { __lsan_enable(); }
#else
    // The empty bodies are written out so that the type is not trivial; a guard variable that is
    // never read would otherwise draw an unused-variable warning.
    IgnoreLibraryLeaks() {}
    ~IgnoreLibraryLeaks() {}
#endif
};

// Sets or clears an environment variable for the test's span.
class EnvOverride {
public:
    // A null value means that the variable must be absent. The name is kept as a pointer, not
    // copied, so it must outlive the object; the tests pass string literals.
    EnvOverride(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change, because setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    // Without a value the variable did not exist before, which is not the same as existing with an
    // empty value, and the destructor then unsets it.
    std::optional<std::string> _old;
};

}  // namespace

TEST(WindowTest, WithoutADisplayOpenFailsWithTheReason) {
    EnvOverride driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    Window window;
    std::string reason;
    EXPECT_FALSE(window.Open({}, &reason));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_NE(reason.find("DISPLAY"), std::string::npos) << reason;
}

// Here the x11 driver is named outright, and just some reason is required; the next test names no
// driver and pins the exact text.
TEST(WindowTest, ADisplayThatIsNotThereFailsWithTheReason) {
    EnvOverride driver("SDL_VIDEODRIVER", "x11"), x11("DISPLAY", ":93517"), wayland("WAYLAND_DISPLAY", nullptr);
    Window window;
    std::string reason;
    {
        IgnoreLibraryLeaks ignore;
        EXPECT_FALSE(window.Open({}, &reason));
    }
    EXPECT_FALSE(reason.empty());
}

// With no driver named SDL may choose one itself, so this guards against Open succeeding on a
// driver that shows nothing although the user named a display.
TEST(WindowTest, ANamedDisplayThatCannotBeOpenedIsNotSwappedForAnInvisibleOne) {
    EnvOverride driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", ":93517"), wayland("WAYLAND_DISPLAY", nullptr);
    Window window;
    std::string reason;
    {
        IgnoreLibraryLeaks ignore;
        EXPECT_FALSE(window.Open({}, &reason));
    }
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(reason, "no display: cannot open DISPLAY ':93517'");
}

TEST(WindowTest, DrawsCapturesAndPresentsOnTheDummyDriver) {
    EnvOverride driver("SDL_VIDEODRIVER", "dummy");
    Window window;
    std::string reason;
    Window::Settings settings;
    settings.width = 120;
    settings.height = 200;
    settings.softwareRenderer = true;
    ASSERT_TRUE(window.Open(settings, &reason)) << reason;
    EXPECT_EQ(window.OutputSize(), (PixelSize{120, 200}));
    test::TempDir dir;
    {
        // The backend draws with the window's renderer, so the inner scope destroys it before
        // Close is called.
        SdlRenderBackend backend(window.Renderer());
        // The portrait frame is wider in proportion than this window: bars top and bottom.
        backend.BeginFrame(1080, 1200, {0, 0.5f, 0, 1});
        backend.DrawRect({0, 0, 540, 1200}, {1, 1, 1, 1});
        backend.EndFrame();
        std::string path = dir.File("window.png");
        // The capture comes before Present, since SDL treats the back buffer's content as invalid
        // once it has been presented.
        ASSERT_TRUE(backend.CapturePng(path));
        window.Present();
        std::optional<Image> capture = Image::Load(path);
        ASSERT_TRUE(capture.has_value());
        EXPECT_EQ(capture->Size(), (PixelSize{120, 200}));
        const Letterbox& box = backend.FrameLetterbox();
        // Filling the width gives a scale of 120 / 1080 = 1/9, so 1200 units become about 133.3
        // pixels and about 33.3 are left above and below.
        Rect content = box.ContentRect();
        ASSERT_GT(content.y, 2);
        // Two rows further in, 33 + 2 = 35, keeps the samples off the edge row, which the frame
        // covers just in part.
        int row = static_cast<int>(content.y) + 2;
        // Black here shows that the green clear colour stays inside the frame and does not reach
        // the bars.
        EXPECT_EQ(capture->At(90, 1), (Rgba8{0, 0, 0, 255})) << "top bar";
        // The white rectangle covers 540 of 1080 units, which is pixels 0 to 59, so x 30 is white
        // and x 90 shows the clear colour, where 0.5 becomes 128.
        EXPECT_EQ(capture->At(30, row), (Rgba8{255, 255, 255, 255}));
        EXPECT_EQ(capture->At(90, row), (Rgba8{0, 128, 0, 255}));
        Vector2 topLeft = box.ToLogical({content.x, content.y});
        Vector2 bottomRight = box.ToLogical({content.xMax(), content.yMax()});
        EXPECT_NEAR(topLeft.x, 0, 0.01f);
        EXPECT_NEAR(topLeft.y, 0, 0.01f);
        EXPECT_NEAR(bottomRight.x, 1080, 0.01f);
        EXPECT_NEAR(bottomRight.y, 1200, 0.01f);
        EXPECT_EQ(window.Fit({1080, 1200}).offset, box.offset) << "the window maps mouse positions the same way";
    }
    window.Close();
}

TEST(WindowTest, SdlEventsBecomePlainWindowEvents) {
    EnvOverride driver("SDL_VIDEODRIVER", "dummy");
    Window window;
    Window::Settings settings;
    settings.softwareRenderer = true;
    ASSERT_TRUE(window.Open(settings));
    // Empties the queue of whatever opening the window put there, so that the exact count below
    // holds.
    window.PollEvents();

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    // SDL_Event is a union, so it is zeroed before another member is used; otherwise the button's
    // fields would be read as motion data.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    push(e);
    struct KeyCase {
        SDL_Keycode code;
        bool repeat;
    };
    for (KeyCase key : {KeyCase{SDLK_ESCAPE, false}, KeyCase{SDLK_ESCAPE, true}, KeyCase{SDLK_AC_BACK, false},
                        KeyCase{SDLK_F3, false}, KeyCase{SDLK_a, false}}) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key.code;
        e.key.repeat = key.repeat;
        push(e);
    }
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<WindowEvent> events = window.PollEvents();
    using Kind = WindowEvent::Kind;
    // Three mouse events, four of the five key presses and the quit make eight. The size is
    // asserted first because the lines below index without checking.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].kind, Kind::MouseDown);
    EXPECT_EQ(events[0].position, (Vector2{10, 20}));
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[1].kind, Kind::MouseUp);
    EXPECT_EQ(events[2].kind, Kind::MouseMove);
    EXPECT_EQ(events[2].position, (Vector2{30, 40}));
    EXPECT_EQ(events[3].key, Key::Back);
    EXPECT_EQ(events[4].key, Key::Back) << "the key repeat is dropped; this is the Back key";
    EXPECT_EQ(events[5].key, Key::F3);
    EXPECT_EQ(events[6].kind, Kind::KeyDown);
    EXPECT_EQ(events[6].key, Key::Other);
    EXPECT_EQ(events[7].kind, Kind::Quit);
}

// A phone reports each touch twice, as a finger and as a made-up mouse click; a desktop may
// report a click as a made-up touch. Each must reach the game once, and one finger drives it.
TEST(WindowTest, ATouchIsOnePointerPressWhateverSdlAlsoReports) {
    EnvOverride driver("SDL_VIDEODRIVER", "dummy");
    Window window;
    Window::Settings settings;
    settings.width = 400;
    settings.height = 800;
    settings.softwareRenderer = true;
    ASSERT_TRUE(window.Open(settings));
    window.PollEvents();
    const PixelSize output = window.OutputSize();

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    // Finger positions are fractions of the window from 0 to 1. The default device is any id other
    // than SDL_MOUSE_TOUCHID, which marks a touch made up from a mouse.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    auto mouse = [&](Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    // Eleven events go in and five should come out: the two made-up mouse events, the three of
    // finger 2 and the made-up touch of finger 3 disappear.
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 200, 200);  // the same touch as a mouse
    finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);                    // a second finger meanwhile
    finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
    finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 2, 0.8f, 0.8f);
    finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 200, 400);
    mouse(SDL_MOUSEBUTTONDOWN, 0, 40, 80);                       // a real mouse
    finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);    // the same click as a touch
    finger(SDL_FINGERDOWN, 4, 0.25f, 0.75f);                     // after the lift, a new finger leads

    std::vector<WindowEvent> events = window.PollEvents();
    using Kind = WindowEvent::Kind;
    const float w = static_cast<float>(output.width), h = static_cast<float>(output.height);
    struct Expected {
        Kind kind;
        Vector2 position;
    };
    // In a 400 by 800 output the first press is at (200, 200), where its made-up mouse twin was
    // too. The last two entries are presses with no release between them: a held mouse button does
    // not keep a finger from leading.
    const std::vector<Expected> expected = {{Kind::MouseDown, {0.5f * w, 0.25f * h}},
                                            {Kind::MouseMove, {0.5f * w, 0.5f * h}},
                                            {Kind::MouseUp, {0.5f * w, 0.5f * h}},
                                            {Kind::MouseDown, {40, 80}},
                                            {Kind::MouseDown, {0.25f * w, 0.75f * h}}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << "event " << i;
        EXPECT_EQ(events[i].position, expected[i].position) << "event " << i;
        EXPECT_EQ(events[i].button, 1) << "event " << i;
    }
}
