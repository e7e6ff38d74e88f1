/*
 * Builds one screen in SetUp, renders it offscreen and compares single pixels with colours worked
 * out from the layout. Capture steps the runtime and reads the frame back, and At turns a canvas
 * position into a pixel of that picture, so the tests can speak mostly in canvas units. The
 * runtime owns the backend, while the fixture keeps a plain pointer for reading from it. Pointer
 * events are queued before a capture, whose step delivers them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextureLibrary.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// Compares each colour channel on its own, with the tolerance included, and ignores alpha. With a
// tolerance of 2, 153 matches 151 to 155.
bool Near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

constexpr Color kCream{1, 243 / 255.0f, 222 / 255.0f, 1};
constexpr Color kSky{0.2f, 0.3f, 0.5f, 1};
constexpr Rgba8 kCreamPixel{255, 243, 222, 255};
constexpr Rgba8 kSkyPixel{51, 77, 128, 255};
constexpr Rgba8 kGreenArt{0x6C, 0xC5, 0x51, 255};

// A small gameplay-like screen on the phone profile, drawn offscreen at half size (540 x 1200)
// from the game's own art.
class UiCaptureTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UseProfile(DeviceProfile::Phone());
        auto offscreen = SdlRenderBackend::CreateOffscreen(540, 1200);
        ASSERT_NE(offscreen, nullptr);
        // The pointer must be taken before the move below, which leaves the local one empty.
        backend = offscreen.get();
        runtime.SetService<RenderBackend>(std::move(offscreen));
        TextureLibrary::Of(runtime).SetRoot(TARN_SOURCE_DIR "/content");

        GameObject* eye = runtime.CreateGameObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->SetBackgroundColor(kSky);
        auto* ball = runtime.CreateGameObject("Ball")->AddComponent<SpriteRenderer>();
        ball->SetSpritePath("art/props/ball.svg");
        ball->transform().SetPosition({-1.5f, -3, 0});

        MakeCanvas();
        Transform& root = canvas->transform();
        MakeImage("Panel", root, {0, 780}, {1242, 1200})->SetColor(kCream);
        // The window spans x -450 to -150 and y 850 to 1150. Its 600-unit child sticks out 150 on
        // each side, so the probes at x -100 and y 800 would turn green if clipping failed.
        RectTransform* window = MakeRect("Window", root, {-300, 1000}, {300, 300});
        window->gameObject().AddComponent<RectMask>();
        MakeImage("Behind the window", *window, {0, 0}, {600, 600})->SetColor({0, 0.6f, 0, 1});
        // Fitting a square into 300 x 400 leaves bands 50 high above and below it, so the square
        // spans y 850 to 1150 and the probe at 1180 falls in the upper band.
        UiImage* badge = MakeImage("Badge", root, {250, 1000}, {300, 400});
        badge->SetSpritePath("art/icons/icon_check.svg");
        badge->SetPreserveAspect(true);
        RectTransform* faded = MakeRect("Faded", root, {0, 500}, {200, 200});
        // The alpha sits on the parent, so the black square must inherit it. Half black over cream
        // gives 255 / 2, 243 / 2 and 222 / 2, rounded to 128, 122 and 111.
        faded->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        MakeImage("Square", *faded, {0, 0}, {200, 200})->SetColor(Color::Black());
        UiImage* timer = MakeImage("Timer", root, {-350, 500}, {200, 200});
        timer->SetSpritePath("art/icons/icon_check.svg");
        timer->SetFillMethod(FillMethod::Radial360);
        timer->SetFillOrigin(2);
        timer->SetFillAmount(0.25f);
        // The bar spans x -300 to 300, so half of it ends at x 0, between the probes at -200 and
        // 200.
        UiImage* progress = MakeImage("Progress", root, {0, 300}, {600, 60});
        progress->SetColor({0, 0, 1, 1});
        progress->SetFillMethod(FillMethod::Horizontal);
        progress->SetFillAmount(0.5f);

        button = MakeButton("Play", root, {0, -900}, {700, 200});
        UiImage* face = button->GetComponent<UiImage>();
        face->SetSpritePath("art/ui/button_primary.svg");
        face->SetBorder({56, 58, 56, 62});
        RectTransform* labelRect = MakeRect("Label", button->transform(), {0, 0}, {700, 200});
        label = labelRect->gameObject().AddComponent<Text>();
        label->SetText("PLAY");
        label->SetFontSize(90);
        label->SetBold(true);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetColor(Color::White());
    }

    Image Capture() {
        Step();
        std::optional<Image> frame = backend->ReadFrame();
        EXPECT_TRUE(frame.has_value());
        // Setting the variable to a file path keeps the picture for viewing. Each capture goes to
        // that same path, so a test with several captures leaves its last one there.
        if (const char* keep = std::getenv("TARN_UI_CAPTURE")) frame->SavePng(keep);
        return frame.value_or(Image(1, 1));
    }
    // The output pixel at a canvas position (canvas scale 1080 / 1242, output at half size).
    Rgba8 At(const Image& image, Vector2 canvasPosition) {
        // The screen is 1080 x 2400 but the picture is half that, hence the division. The canvas
        // centre is screen point (540, 1200) and lands on pixel (270, 600).
        Vector2 frame = Screen::Of(runtime).ScreenToFrame(ScreenPointOf(canvasPosition));
        return image.At(static_cast<int>(frame.x / 2), static_cast<int>(frame.y / 2));
    }

    SdlRenderBackend* backend = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
};

// A macro, so that a failure is reported at the caller's line and callers can append their own
// message. The preprocessor splits arguments at commas inside braces, so a braced colour must be
// wrapped in parentheses.
#define EXPECT_COLOR(image, at, expected, tolerance) \
    EXPECT_TRUE(Near(At(image, at), expected, tolerance)) << "at " << (at).x << "," << (at).y << ": " << Show(At(image, at))

}  // namespace

TEST_F(UiCaptureTest, ASmallScreenDrawsWhereItsLayoutSays) {
    Image image = Capture();
    EXPECT_COLOR(image, Vector2(500, 1300), kCreamPixel, 2);
    EXPECT_COLOR(image, Vector2(-300, 1000), (Rgba8{0, 153, 0, 255}), 2);
    EXPECT_COLOR(image, Vector2(-300 + 200, 1000), kCreamPixel, 2) << "clipped by the window";
    EXPECT_COLOR(image, Vector2(-300, 1000 - 200), kCreamPixel, 2);
    // The badge keeps its square shape inside the tall rectangle: green above the tick.
    EXPECT_COLOR(image, Vector2(250, 1000 + 80), kGreenArt, 6);
    EXPECT_COLOR(image, Vector2(250, 1000 + 180), kCreamPixel, 2) << "above the fitted square";
    EXPECT_COLOR(image, Vector2(0, 500), (Rgba8{128, 122, 111, 255}), 3) << "black at half alpha over cream";
    // A quarter of the picture swept clockwise from the top: the upper right quarter only.
    EXPECT_COLOR(image, Vector2(-350 + 20, 500 + 60), kGreenArt, 6);
    EXPECT_COLOR(image, Vector2(-350 - 20, 500 + 60), kCreamPixel, 2);
    EXPECT_COLOR(image, Vector2(-350 + 20, 500 - 60), kCreamPixel, 2);
    EXPECT_COLOR(image, Vector2(-200, 300), (Rgba8{0, 0, 255, 255}), 2);
    EXPECT_COLOR(image, Vector2(200, 300), kCreamPixel, 2) << "the unfilled half";
    // Below the panel: the camera's background and the world ball (white, with a dark outline).
    EXPECT_COLOR(image, Vector2(400, -200), kSkyPixel, 2);
    // World units are 240 frame pixels here and y grows downwards in the frame, so the ball at
    // (-1.5, -3) is centred at (180, 1920), or pixel (90, 960) of the picture.
    Vector2 ballCentreFrame{540 - 1.5f * 240, 1200 + 3 * 240.0f};
    Rgba8 ball = image.At(static_cast<int>(ballCentreFrame.x / 2) + 15, static_cast<int>(ballCentreFrame.y / 2));
    EXPECT_TRUE(Near(ball, {255, 255, 255, 255}, 6)) << Show(ball);
    // The nine-sliced button keeps its green face across 700 units; the label is white on it.
    EXPECT_COLOR(image, Vector2(-300, -900 - 30), kGreenArt, 8);
    EXPECT_COLOR(image, Vector2(300, -900 - 30), kGreenArt, 8);
    // Across the slice lines between the rounded corners (borders 56, 58, 56, 62 of 700 x 200).
    int seams = 0;
    auto countSky = [&](int left, int right, int bottom, int top) {
        for (int x = left; x <= right; ++x) {
            for (int y = bottom; y <= top; ++y) seams += Near(At(image, {static_cast<float>(x), static_cast<float>(y)}), kSkyPixel, 2);
        }
    };
    // The slice lines lie at x -294 and 294 and at y -938 and -858. This band crosses the two
    // vertical lines while staying between the horizontal ones; the next crosses the horizontal
    // lines while staying between the vertical ones. Neither reaches a rounded corner, where sky
    // would rightly show.
    countSky(-330, 330, -930, -865);
    countSky(-280, 280, -985, -815);
    EXPECT_EQ(seams, 0) << "no background shows between the slices";
    int white = 0;
    for (int x = -250; x <= 250; x += 2) {
        for (int y = -940; y <= -860; y += 2) white += Near(At(image, {static_cast<float>(x), static_cast<float>(y)}), {255, 255, 255, 255}, 12);
    }
    // The grid has 251 x 41 samples, so about 2% of them must be white. The low bar leaves room
    // for differences in letter shapes.
    EXPECT_GT(white, 200) << "the label's letters";
}

TEST_F(UiCaptureTest, APressedButtonShowsItsPressedTint) {
    Image before = Capture();
    // The event is only queued here; the step inside the next Capture handles it.
    Input::Of(runtime).QueuePointerDown(ScreenPointOf({-300, -930}));
    Image pressed = Capture();
    Rgba8 face = At(before, {-300, -930});
    Rgba8 darker = At(pressed, {-300, -930});
    // Multiplies by the pressed tint and rounds: a green of 197 becomes 153.66 and then 154.
    auto tinted = [](std::uint8_t c) { return static_cast<std::uint8_t>(c * 0.78f + 0.5f); };
    EXPECT_TRUE(Near(darker, {tinted(face.r), tinted(face.g), tinted(face.b), 255}, 3)) << Show(face) << " -> " << Show(darker);
    // Zero tolerance needs a pixel wholly covered by a letter, because any of the face showing
    // through would darken.
    EXPECT_COLOR(pressed, Vector2(0, -930), (At(before, {0, -930})), 0) << "the label is not the target graphic";
    Input::Of(runtime).QueuePointerUp(ScreenPointOf({-300, -930}));
    Image released = Capture();
    EXPECT_COLOR(released, Vector2(-300, -930), face, 1);
}
