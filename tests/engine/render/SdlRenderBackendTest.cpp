/*
 * Draws through the real SDL backend into an offscreen target, reads the frame back and checks
 * single pixels, ink extents or whole images. The fixture gives each test a quiet log, a temporary
 * folder, a four-colour test picture and a 100 by 100 backend, which some tests replace with
 * another size. Most tests follow one path: load, BeginFrame, draw, EndFrame, then Frame. The
 * later ones compare ways of rasterising byte by byte and probe large textured triangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RadialFill.h"
#include "engine/render/SdlRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace tarn;

namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Compares the four channels one by one, alpha included. The tolerance takes up rounding in
// blending, where half of 255 may come out as 127 or 128.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// A macro, so that a failure is reported at the caller's line. Its arguments are evaluated more
// than once and must have no side effects, and a colour written with braces needs parentheses
// around it because of its commas.
#define EXPECT_PIXEL(image, x, y, expected) \
    EXPECT_TRUE(Near((image).At(x, y), expected)) << "at " << (x) << "," << (y) << ": " << Show((image).At(x, y))

// The starting bounds are inverted, so the first pixel found sets all four. With a count of 0 they
// mean nothing.
struct Ink {
    int count = 0;
    int partial = 0;  // anti-aliased edge pixels
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Pixels that differ from the background, with their bounding box.
Ink FindInk(const Image& image, Rgba8 background) {
    Ink ink;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            Rgba8 c = image.At(x, y);
            // The channel that differs most decides, and alpha is ignored. Dark red text on white
            // thus differs by 255 in green where it is fully inked.
            int difference = std::max({std::abs(c.r - background.r), std::abs(c.g - background.g),
                                       std::abs(c.b - background.b)});
            // Slight differences are taken as background, and those from 16 to 199 as edge pixels.
            // This only suits text with strong contrast to the background.
            if (difference < 16) continue;
            ++ink.count;
            if (difference < 200) ++ink.partial;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class SdlRenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Log::ClearEntries();
        backend = SdlRenderBackend::CreateOffscreen(100, 100);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // backend without checking it.
        ASSERT_NE(backend, nullptr);
        quadrants = test::WriteQuadrantPng(dir);
    }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // A failed read is recorded as a test failure, and a 1 by 1 image stands in so that callers
    // need not handle an optional.
    Image Frame() {
        std::optional<Image> frame = backend->ReadFrame();
        EXPECT_TRUE(frame.has_value());
        return frame.value_or(Image(1, 1));
    }

    int ErrorsMentioning(const std::string& fragment) {
        int count = 0;
        for (const LogEntry& e : Log::Entries()) {
            if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order, so the backend goes before the folder its textures
    // were loaded from.
    test::TempDir dir;
    std::string quadrants;
    std::unique_ptr<SdlRenderBackend> backend;
};

}  // namespace

TEST_F(SdlRenderBackendTest, TexturedQuadKeepsTheTextureColoursAndOrientation) {
    TextureHandle texture = backend->LoadTexture(quadrants);
    ASSERT_TRUE(texture.IsValid());
    EXPECT_EQ(backend->TextureSize(texture), (PixelSize{4, 4}));
    struct Case {
        const char* name;
        // Corners run from the texture's top left to its top right, bottom right and bottom left,
        // wherever these land on screen. In the quarter turn the texture's top left is placed at
        // (90, 10), so red shows at the top right.
        Quad corners;
        Rgba8 topLeft, topRight, bottomLeft, bottomRight;  // as seen on screen
    };
    const Case cases[] = {
        {"upright", RenderBackend::QuadFromRect({10, 10, 80, 80}), kRed, kGreen, kBlue, kWhite},
        {"turned a quarter clockwise", {Vector2{90, 10}, Vector2{90, 90}, Vector2{10, 90}, Vector2{10, 10}}, kBlue,
         kRed, kWhite, kGreen},
        {"mirrored", {Vector2{90, 10}, Vector2{10, 10}, Vector2{10, 90}, Vector2{90, 90}}, kGreen, kRed, kWhite, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->BeginFrame(100, 100, Color::Black());
        backend->DrawQuad(c.corners, texture, {0, 0, 1, 1}, Color::White());
        backend->EndFrame();
        Image frame = Frame();
        // The quad covers 10 to 90, so each quadrant is 40 pixels wide and 30 and 70 are the
        // middles. There the neighbouring texels have the same colour, and filtering cannot change
        // the result.
        EXPECT_PIXEL(frame, 30, 30, c.topLeft);
        EXPECT_PIXEL(frame, 70, 30, c.topRight);
        EXPECT_PIXEL(frame, 30, 70, c.bottomLeft);
        EXPECT_PIXEL(frame, 70, 70, c.bottomRight);
        EXPECT_PIXEL(frame, 5, 5, kBlack);
        EXPECT_PIXEL(frame, 95, 95, kBlack);
    }
}

TEST_F(SdlRenderBackendTest, UvSubRectangleAndTintPickAndColourTheSprite) {
    TextureHandle texture = backend->LoadTexture(quadrants);
    struct Case {
        const char* name;
        Rect uv;
        Color tint;
        Rgba8 expected;
    };
    // Tints multiply the texture's colour, so white times red is red. With alpha 0.5, blue over
    // black becomes 127.5, which rounds to 128.
    const Case cases[] = {
        {"green quadrant", {0.5f, 0, 0.5f, 0.5f}, Color::White(), kGreen},
        {"white quadrant tinted red", {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 0, 1}, kRed},
        {"half transparent over black", {0, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 0.5f}, {0, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->BeginFrame(100, 100, Color::Black());
        backend->DrawQuad(RenderBackend::QuadFromRect({0, 0, 100, 100}), texture, c.uv, c.tint);
        backend->EndFrame();
        Image frame = Frame();
        // Two texels are stretched over 100 pixels, so a probe 10 pixels from the edge is only 0.2
        // texel inside the sprite. Colour bleeding in from the neighbouring quadrant would show
        // there.
        for (Vector2 p : {Vector2{10, 10}, Vector2{50, 50}, Vector2{90, 90}}) {
            EXPECT_PIXEL(frame, static_cast<int>(p.x), static_cast<int>(p.y), c.expected);
        }
    }
}

TEST_F(SdlRenderBackendTest, RotatedPlainQuadAndRectFillTheirShapes) {
    backend->BeginFrame(100, 100, Color::White());
    // A square turned 45 degrees, corners on the edges' middles.
    backend->DrawQuad({Vector2{50, 10}, Vector2{90, 50}, Vector2{50, 90}, Vector2{10, 50}}, {0, 0, 1, 1});
    // Lies outside the diamond and is see-through: red and blue fall from 255 to about 128 over
    // the white background, and green stays full.
    backend->DrawRect({0, 0, 10, 10}, {0, 1, 0, 0.5f});
    backend->EndFrame();
    Image frame = Frame();
    EXPECT_PIXEL(frame, 50, 50, kBlue);
    EXPECT_PIXEL(frame, 50, 14, kBlue);
    EXPECT_PIXEL(frame, 86, 50, kBlue);
    // Inside the diamond's bounding box but outside its edges: the distances from the centre add
    // up to 60 and the diamond reaches 40. Filling the bounding box instead would fail here.
    EXPECT_PIXEL(frame, 20, 20, kWhite) << "outside the diamond";
    EXPECT_PIXEL(frame, 80, 80, kWhite);
    EXPECT_PIXEL(frame, 5, 5, (Rgba8{128, 255, 128, 255})) << "blended half green over white";
}

TEST_F(SdlRenderBackendTest, NestedClipsMaskEveryKindOfDraw) {
    TextureHandle texture = backend->LoadTexture(quadrants);
    // Each kind enters the backend by a different call, and a clip that works for one says nothing
    // about the others.
    enum class Kind { Rect, Quad, TexturedQuad, Triangles, Text };
    for (Kind kind : {Kind::Rect, Kind::Quad, Kind::TexturedQuad, Kind::Triangles, Kind::Text}) {
        SCOPED_TRACE(static_cast<int>(kind));
        backend->BeginFrame(100, 100, Color::Black());
        // The first clip ends at x 50 and the second starts at 25, so only the strip from 25 to 50
        // may be painted.
        backend->PushClip({0, 0, 50, 100});
        backend->PushClip({25, 0, 75, 100});
        Rect all{0, 0, 100, 100};
        switch (kind) {
            case Kind::Rect: backend->DrawRect(all, Color::White()); break;
            case Kind::Quad: backend->DrawQuad(RenderBackend::QuadFromRect(all), Color::White()); break;
            case Kind::TexturedQuad:
                backend->DrawQuad(RenderBackend::QuadFromRect(all), texture, {0.5f, 0.5f, 0.5f, 0.5f}, Color::White());
                break;
            case Kind::Triangles:
                // An amount of 1 fills the whole rectangle, so the triangles cover the same area
                // as the other kinds.
                backend->DrawTriangles(BuildRadialFill(all, {0, 0, 1, 1}, 1, RadialOrigin::Top, true, Color::White()));
                break;
            case Kind::Text: {
                TextStyle style;
                style.fontSize = 200;
                style.color = Color::White();
                style.horizontal = HorizontalAlign::Center;
                style.vertical = VerticalAlign::Middle;
                backend->DrawText("\xe2\x96\x88", style, all);  // a full block, wider than the clips
                break;
            }
        }
        backend->PopClip();
        backend->PopClip();
        // Drawn after both clips are popped, in a corner the first clip shut out. It appears only
        // if the renderer's own clip was reset too.
        backend->DrawRect({90, 90, 10, 10}, {1, 0, 0, 1});
        backend->EndFrame();
        Image frame = Frame();
        EXPECT_PIXEL(frame, 30, 50, kWhite) << "inside both clips";
        EXPECT_PIXEL(frame, 48, 50, kWhite);
        EXPECT_PIXEL(frame, 10, 50, kBlack) << "outside the inner clip";
        EXPECT_PIXEL(frame, 60, 50, kBlack) << "outside the outer clip";
        EXPECT_PIXEL(frame, 95, 95, kRed) << "popping restores the whole frame";
    }
}

TEST_F(SdlRenderBackendTest, RadialFillDrawsTheFilledShareOfASprite) {
    TextureHandle texture = backend->LoadTexture(quadrants);
    Rect all{0, 0, 100, 100};
    backend->BeginFrame(100, 100, Color::Black());
    // Three quarters clockwise from the top pass through the top right, bottom right and bottom
    // left. The top left, where the sprite is red, stays background.
    backend->DrawTriangles(texture, BuildRadialFill(all, {0, 0, 1, 1}, 0.75f, RadialOrigin::Top, true, Color::White()));
    backend->EndFrame();
    Image frame = Frame();
    EXPECT_PIXEL(frame, 75, 25, kGreen);
    EXPECT_PIXEL(frame, 75, 75, kWhite);
    EXPECT_PIXEL(frame, 25, 75, kBlue);
    EXPECT_PIXEL(frame, 25, 25, kBlack) << "the last quarter is still empty";

    // Without a texture the triangles take the colour of their vertices. The quadrants filled in
    // the first frame must be black again, so this also checks that BeginFrame clears.
    backend->BeginFrame(100, 100, Color::Black());
    backend->DrawTriangles(BuildRadialFill(all, {0, 0, 1, 1}, 0.25f, RadialOrigin::Top, true, {1, 0, 0, 1}));
    backend->EndFrame();
    frame = Frame();
    EXPECT_PIXEL(frame, 75, 25, kRed);
    EXPECT_PIXEL(frame, 25, 25, kBlack);
    EXPECT_PIXEL(frame, 75, 75, kBlack);
}

TEST_F(SdlRenderBackendTest, TextIsAntiAliasedColouredAndAligned) {
    // Wider than the fixture's target, so that "Hello" at size 24 fits in one half and its side
    // can be told from the ink.
    backend = SdlRenderBackend::CreateOffscreen(300, 60);
    ASSERT_NE(backend, nullptr);
    struct Case {
        HorizontalAlign horizontal;
        bool inkLeftOfMiddle;
    };
    for (Case c : {Case{HorizontalAlign::Left, true}, Case{HorizontalAlign::Right, false}}) {
        TextStyle style;
        style.fontSize = 24;
        style.color = {0.8f, 0, 0, 1};
        style.horizontal = c.horizontal;
        style.vertical = VerticalAlign::Middle;
        backend->BeginFrame(300, 60, Color::White());
        backend->DrawText("Hello", style, {0, 0, 300, 60});
        backend->EndFrame();
        Image frame = Frame();
        Ink ink = FindInk(frame, kWhite);
        ASSERT_GT(ink.count, 100) << "the text was drawn";
        EXPECT_GT(ink.partial, 10) << "edges are anti-aliased";
        // For left alignment all ink must end before the middle at 150, and for right alignment
        // all of it must start after it. The two checks together rule out text that straddles the
        // middle.
        EXPECT_EQ(ink.right < 150, c.inkLeftOfMiddle);
        EXPECT_EQ(ink.left > 150, !c.inkLeftOfMiddle);
        EXPECT_GT(ink.top, 5);
        EXPECT_LT(ink.bottom, 55);
        // The tolerance is needed because the line is centred, not its ink: "Hello" has tall
        // letters but nothing below the baseline.
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 6) << "middle alignment";
        Vector2 measured = backend->MeasureText("Hello", style);
        // The bounds are inclusive, hence the 1. The measured width may include the blank margins
        // of the first and last letters, which leave no ink.
        EXPECT_NEAR(measured.x, ink.right - ink.left + 1, 6);
        // Starts from a corner pixel, which is background, and keeps the pixel with the least
        // green. White has 255 there and the text colour 0, so the search ends on a fully inked
        // pixel, where 0.8 red gives 204.
        Rgba8 core = frame.At(0, 0);
        for (int y = ink.top; y <= ink.bottom; ++y) {
            for (int x = ink.left; x <= ink.right; ++x) {
                if (frame.At(x, y).g < core.g) core = frame.At(x, y);
            }
        }
        EXPECT_TRUE(Near(core, Rgba8{204, 0, 0, 255})) << "the darkest ink is the text colour: " << Show(core);
    }
}

TEST_F(SdlRenderBackendTest, OneCachedLineServesEveryColour) {
    backend = SdlRenderBackend::CreateOffscreen(200, 40);
    ASSERT_NE(backend, nullptr);
    TextStyle style;
    style.fontSize = 30;
    backend->BeginFrame(200, 40, Color::Black());
    style.color = {1, 0, 0, 1};
    backend->DrawText("\xe2\x96\x88", style, {0, 0, 100, 40});
    // The other overload with the same text and size. Colour must not be part of the cache key, or
    // the count below would be 2.
    backend->DrawText("\xe2\x96\x88", 30, {0, 0, 1, 1}, {100, 0, 100, 40});
    backend->EndFrame();
    EXPECT_EQ(backend->CachedTextCount(), 1);
    Image frame = Frame();
    int reds = 0, blues = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            Rgba8 c = frame.At(x, y);
            // A pixel in the wrong half costs 1000, far more than a right one earns, so colour
            // leaking between the two draws pulls the count below the limit.
            if (c.r > 200 && c.b < 50) reds += x < 100 ? 1 : -1000;
            if (c.b > 200 && c.r < 50) blues += x >= 100 ? 1 : -1000;
        }
    }
    EXPECT_GT(reds, 50);
    EXPECT_GT(blues, 50);
}

TEST_F(SdlRenderBackendTest, TextCacheDropsLinesNoLongerDrawn) {
    TextStyle style;
    backend->BeginFrame(100, 100, Color::Black());
    // Ten more distinct lines than the cache limit, all within one frame. They have to stay, since
    // the frame being drawn still uses them.
    for (std::size_t i = 0; i < SdlRenderBackend::kTextCacheLimit + 10; ++i) {
        backend->DrawText(std::to_string(i), style, {0, 0, 100, 100});
    }
    backend->EndFrame();
    EXPECT_EQ(backend->CachedTextCount(), static_cast<int>(SdlRenderBackend::kTextCacheLimit + 10))
        << "lines of the current frame stay";
    backend->BeginFrame(100, 100, Color::Black());
    // A text that was not in the earlier frame. As the cache is over its limit, the lines this
    // frame does not use go, and only this one is left.
    backend->DrawText("score 10", style, {0, 0, 100, 100});
    backend->EndFrame();
    EXPECT_EQ(backend->CachedTextCount(), 1);
}

TEST_F(SdlRenderBackendTest, MissingFontLogsOnceAndDrawsNothing) {
    std::string missing = dir.File("NoSuchFont.ttf");
    // Both font paths name the same missing file, and two frames try to draw with it; still a
    // single error is expected, so the failure has to be remembered.
    backend->SetFontPaths(missing, missing);
    TextStyle style;
    style.color = Color::White();
    for (int frame = 0; frame < 2; ++frame) {
        backend->BeginFrame(100, 100, Color::Black());
        backend->DrawText("Hello", style, {0, 0, 100, 100});
        backend->EndFrame();
    }
    EXPECT_EQ(ErrorsMentioning(missing), 1);
    EXPECT_EQ(FindInk(Frame(), kBlack).count, 0);
}

TEST_F(SdlRenderBackendTest, UnloadableTexturesLogTheirPathOnceAndDrawNothing) {
    std::string missing = dir.File("missing.png");
    std::string broken = dir.File("broken.png");
    std::string brokenSvg = dir.File("broken.svg");
    test::WriteText(broken, "not a picture at all");
    test::WriteText(brokenSvg, "<svg <<<");
    // Three ways to fail: no file, a file that is no picture, and an SVG that cannot be parsed.
    // Each must end in an invalid handle and one error.
    for (const std::string& path : {missing, broken, brokenSvg}) {
        SCOPED_TRACE(path);
        TextureHandle texture = backend->LoadTexture(path, {32, 32});
        EXPECT_FALSE(texture.IsValid());
        // Asking again must fail from memory, without a second log entry.
        EXPECT_FALSE(backend->LoadTexture(path, {32, 32}).IsValid());
        EXPECT_EQ(ErrorsMentioning(path), 1);
        EXPECT_EQ(backend->TextureSize(texture), (PixelSize{0, 0}));
        backend->BeginFrame(100, 100, Color::Black());
        // Both ways of drawing with a texture get the invalid handle. The draws are white on
        // black, so falling back to an untextured shape would show up as ink.
        backend->DrawQuad(RenderBackend::QuadFromRect({0, 0, 100, 100}), texture, {0, 0, 1, 1}, Color::White());
        backend->DrawTriangles(texture, BuildRadialFill({0, 0, 100, 100}, {0, 0, 1, 1}, 1, RadialOrigin::Top, true,
                                                        Color::White()));
        backend->EndFrame();
        EXPECT_EQ(FindInk(Frame(), kBlack).count, 0);
    }
}

TEST_F(SdlRenderBackendTest, TexturesLoadOncePerPathAndSvgOncePerSize) {
    std::string svg = dir.File("badge.svg");
    test::WriteText(svg,
                    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20' viewBox='0 0 20 20'>"
                    "<rect width='20' height='20' fill='#0000ff'/><circle cx='10' cy='10' r='8' fill='#ff0000'/></svg>");
    TextureHandle png = backend->LoadTexture(quadrants);
    EXPECT_EQ(backend->LoadTexture(quadrants), png);
    // Without a size the SVG is rasterised at its own 20 by 20. The request for 80 by 80 is a
    // separate texture, which makes three reads along with the PNG.
    TextureHandle natural = backend->LoadTexture(svg);
    TextureHandle large = backend->LoadTexture(svg, {80, 80});
    EXPECT_EQ(backend->LoadTexture(svg, {80, 80}), large);
    EXPECT_EQ(backend->TextureFileLoads(), 3);
    EXPECT_EQ(backend->TextureSize(natural), (PixelSize{20, 20}));
    EXPECT_EQ(backend->TextureSize(large), (PixelSize{80, 80}));

    backend->BeginFrame(100, 100, Color::Black());
    // The 80 pixel texture is drawn at its own size, four times the SVG's units. The circle then
    // has a radius of 32 around (50, 50), and (12, 12) falls in the blue corner outside it.
    backend->DrawQuad(RenderBackend::QuadFromRect({10, 10, 80, 80}), large, {0, 0, 1, 1}, Color::White());
    backend->EndFrame();
    Image frame = Frame();
    EXPECT_PIXEL(frame, 50, 50, kRed);
    EXPECT_PIXEL(frame, 12, 12, kBlue);
    EXPECT_PIXEL(frame, 5, 5, kBlack);
}

TEST_F(SdlRenderBackendTest, CaptureWritesAPngThatReadsBackTheSame) {
    backend = SdlRenderBackend::CreateOffscreen(120, 80);
    ASSERT_NE(backend, nullptr);
    // The components become 51, 102 and 153 out of 255, the values expected back from the file.
    backend->BeginFrame(120, 80, {0.2f, 0.4f, 0.6f, 1});
    backend->DrawRect({0, 0, 60, 40}, {1, 0.5f, 0, 1});
    backend->EndFrame();
    std::string path = dir.File("capture.png");
    ASSERT_TRUE(backend->CapturePng(path));
    std::string error;
    std::optional<Image> read = Image::Load(path, &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->Size(), (PixelSize{120, 80}));
    EXPECT_PIXEL(*read, 10, 10, (Rgba8{255, 128, 0, 255}));
    EXPECT_PIXEL(*read, 100, 70, (Rgba8{51, 102, 153, 255}));

    // The folder does not exist, so the file cannot be written. The call reports this by its
    // result and by one error naming the path.
    EXPECT_FALSE(backend->CapturePng(dir.File("no/such/folder/capture.png")));
    EXPECT_EQ(ErrorsMentioning("no/such/folder/capture.png"), 1);
}

TEST_F(SdlRenderBackendTest, LogicalFrameIsLetterboxedIntoTheTarget) {
    // A 50 by 50 frame in a 200 by 100 target is limited by the height: the scale is 2, the
    // picture is 100 wide, and the remaining 100 pixels are split into bars of 50.
    backend = SdlRenderBackend::CreateOffscreen(200, 100);
    ASSERT_NE(backend, nullptr);
    backend->BeginFrame(50, 50, {1, 0, 0, 1});
    // Starts far left of the frame and ends at x 10. Unclipped it would paint over the left bar,
    // which the probe at (45, 5) would catch.
    backend->DrawRect({-100, 0, 110, 10}, Color::White());
    backend->DrawRect({40, 40, 10, 10}, {0, 0, 1, 1});
    backend->EndFrame();
    const Letterbox& box = backend->FrameLetterbox();
    EXPECT_FLOAT_EQ(box.scale, 2);
    EXPECT_EQ(box.offset, (Vector2{50, 0}));
    Image frame = Frame();
    EXPECT_PIXEL(frame, 10, 50, kBlack) << "left bar";
    EXPECT_PIXEL(frame, 190, 50, kBlack) << "right bar";
    EXPECT_PIXEL(frame, 100, 50, kRed);
    EXPECT_PIXEL(frame, 55, 5, kWhite) << "a logical pixel is two target pixels";
    EXPECT_PIXEL(frame, 45, 5, kBlack) << "drawing left of the frame stays off the bar";
    // Target pixel (72, 25) is logical (11, 12.5), just past the white rectangle, so it shows the
    // background.
    EXPECT_PIXEL(frame, 72, 25, kRed);
    // Maps back to logical (47.5, 47.5), inside the blue square.
    EXPECT_PIXEL(frame, 145, 95, kBlue);

    TextStyle style;
    style.fontSize = 20;
    Vector2 atDouble = backend->MeasureText("Measured", style);
    auto plain = SdlRenderBackend::CreateOffscreen(50, 50);
    // A frame of the target's own size gives this backend a scale of 1, against 2 for the other
    // one. The text must measure nearly the same in both.
    plain->BeginFrame(50, 50, Color::Black());
    plain->EndFrame();
    Vector2 atSingle = plain->MeasureText("Measured", style);
    EXPECT_NEAR(atDouble.x, atSingle.x, atSingle.x * 0.05f) << "sizes are logical whatever the scale";
}

namespace {

// A letterboxed frame with a bit of everything; `step` moves the sprite and changes the score,
// `withBadge` adds a draw in the middle of the list.
void DrawScene(RenderBackend& backend, TextureHandle texture, int step, bool withBadge) {
    backend.BeginFrame(50, 50, {0.2f, 0.3f, 0.4f, 1});
    backend.DrawRect({2, 2, 46, 10}, {1, 1, 1, 0.5f});
    backend.DrawQuad(RenderBackend::QuadFromRect({5.0f + step, 15, 12, 12}), texture, {0, 0, 1, 1}, Color::White());
    if (withBadge) backend.DrawRect({30, 30, 8, 8}, {1, 0.5f, 0, 1});
    // Cuts the score at x 25, so the compared frames also contain clipped text.
    backend.PushClip({0, 40, 25, 10});
    TextStyle style;
    style.fontSize = 8;
    style.color = Color::White();
    backend.DrawText("score " + std::to_string(step), style, {1, 40, 48, 10});
    backend.PopClip();
    // The vertices are see-through and differ in colour. If a way of rasterising blended the
    // triangle twice over old pixels, or shifted the gradient, the images would no longer match.
    const std::vector<Vertex> triangle = {{{40, 15}, {}, {0, 1, 0, 0.7f}}, {{48, 25}, {}, {0, 1, 0, 0.7f}}, {{36, 25}, {}, {0, 0, 1, 0.7f}}};
    backend.DrawTriangles(triangle);
    backend.EndFrame();
}

bool SamePixels(const Image& a, const Image& b) {
    // Sizes are compared first, so the byte comparison runs only on images of the same dimensions.
    // It allows no tolerance.
    return a.Size() == b.Size() && std::equal(a.Data(), a.Data() + a.Pitch() * a.Height(), b.Data());
}

}  // namespace

TEST_F(SdlRenderBackendTest, EveryWayOfRasterisingGivesTheSamePixels) {
    struct Frame {
        int step;
        bool withBadge;
    };
    // A first frame, then one moving a little, one adding a draw, one taking it away, one unchanged.
    const std::vector<Frame> frames = {{0, false}, {1, false}, {1, true}, {2, false}, {2, false}};
    // EXPECT is used because ASSERT returns without a value, which a lambda that returns a backend
    // cannot do.
    auto make = [] {
        auto made = SdlRenderBackend::CreateOffscreen(200, 100);
        EXPECT_NE(made, nullptr);
        return made;
    };
    // The reference keeps the default way of rasterising; the other two are switched over before
    // their first frame.
    auto reference = make(), onRead = make(), changes = make();
    onRead->SetRasterizing(Rasterizing::WhenRead);
    changes->SetRasterizing(Rasterizing::ChangedAreas);
    ASSERT_EQ(changes->rasterizing(), Rasterizing::ChangedAreas) << "a software renderer draws into textures";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = frames[i];
        for (SdlRenderBackend* b : {reference.get(), onRead.get(), changes.get()}) {
            DrawScene(*b, b->LoadTexture(quadrants), f.step, f.withBadge);
        }
        // Frames 0 to 3 each differ from the one before. Frame 4 repeats frame 3, so with five
        // frames the condition is false only for the last.
        EXPECT_EQ(changes->FrameChanged(), i + 1 < frames.size()) << "only the repeated frame is left as it was";
        std::optional<Image> expected = reference->ReadFrame();
        ASSERT_TRUE(expected.has_value());
        // Reading is what makes the first of these backends rasterise, so its count goes up by one
        // for each pass of the loop.
        for (SdlRenderBackend* b : {onRead.get(), changes.get()}) {
            std::optional<Image> frame = b->ReadFrame();
            ASSERT_TRUE(frame.has_value());
            EXPECT_TRUE(SamePixels(*frame, *expected)) << (b == onRead.get() ? "when read" : "changed areas");
        }
    }
    // Four of the five frames were rasterised; the repeated one cost nothing.
    EXPECT_EQ(changes->FramesRasterized(), static_cast<int>(frames.size()) - 1);

    // Frames nobody reads are never rasterised.
    for (int i = 0; i < 5; ++i) DrawScene(*onRead, onRead->LoadTexture(quadrants), i, false);
    // Still the five frames read in the loop above. The five drawn since then have not been read
    // and must not add to the count.
    EXPECT_EQ(onRead->FramesRasterized(), static_cast<int>(frames.size()));
    // Repeats the last of the five unread scenes, step 4, so that both backends should hold the
    // same picture.
    DrawScene(*reference, reference->LoadTexture(quadrants), 4, false);
    EXPECT_TRUE(SamePixels(*onRead->ReadFrame(), *reference->ReadFrame())) << "the last frame drawn is the one read";
}

TEST_F(SdlRenderBackendTest, LargeTexturedTrianglesFromALargeTextureKeepTheirPixels) {
    // The software rasteriser works in 32-bit fixed point: a triangle's area times its texel
    // coordinates overflows once both are a tablet screen's size, and it samples outside the texture.
    constexpr int kSide = 1600;
    // Together with the 1600 pixel texture, the large target brings both the triangles' area and
    // their texel coordinates into the range described above.
    backend = SdlRenderBackend::CreateOffscreen(1000, 1200);
    ASSERT_NE(backend, nullptr);
    // The picture is made in memory, with the same quadrant colours as the small test file, only
    // 800 pixels to a quadrant.
    const TextureHandle texture = backend->MadeTexture("big quadrants", [] {
        Image image(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool right = x >= kSide / 2, bottom = y >= kSide / 2;
                image.Set(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
            }
        }
        return image;
    });
    // The two halves of a rectangle, drawn apart so that they are not taken for a copy of a rectangle.
    const Color white = Color::White();
    // Both halves share the diagonal from (50, 50) to (950, 1150), with matching texture
    // coordinates at its ends, so the picture should run on across the seam.
    const std::vector<Vertex> upper = {
        {{50, 50}, {0, 0}, white}, {{950, 50}, {1, 0}, white}, {{950, 1150}, {1, 1}, white}};
    const std::vector<Vertex> lower = {
        {{950, 1150}, {1, 1}, white}, {{50, 1150}, {0, 1}, white}, {{50, 50}, {0, 0}, white}};
    backend->BeginFrame(1000, 1200, Color::Black());
    backend->DrawTriangles(texture, upper);
    backend->DrawTriangles(texture, lower);
    backend->EndFrame();
    Image frame = Frame();
    struct Probe {
        int x, y;
        Rgba8 expected;
    };
    // The picture's centre falls on (500, 600). The probes at (480, 580) and (520, 620) sit close
    // on either side of it, where a small error in the sampling would already pick the wrong
    // quadrant; the last two lie outside the rectangle.
    const Probe probes[] = {
        {100, 100, kRed},   {900, 100, kGreen}, {100, 1100, kBlue}, {900, 1100, kWhite}, {480, 580, kRed},
        {520, 620, kWhite}, {700, 300, kGreen}, {300, 900, kBlue},  {20, 20, kBlack},    {980, 1180, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_PIXEL(frame, p.x, p.y, p.expected);
    // Every pixel inside is one of the four colours, none is noise.
    int noise = 0;
    // Samples each seventh pixel in both directions, starting 10 pixels inside the rectangle's
    // edges so that the background is not counted as noise.
    for (int y = 60; y < 1140; y += 7) {
        for (int x = 60; x < 940; x += 7) {
            const Rgba8 c = frame.At(x, y);
            if (!Near(c, kRed) && !Near(c, kGreen) && !Near(c, kBlue) && !Near(c, kWhite))
                ++noise;
        }
    }
    EXPECT_EQ(noise, 0);
}
