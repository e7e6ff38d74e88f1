/*
 * Checks how images find their picture, take its size and turn into draw calls. SetUp writes small
 * pictures into a temporary folder, makes it the texture root and installs a headless backend,
 * whose counters stand in for looking at pixels. Most tests change an image, run a frame and read
 * those counters; the last one checks the raster size rule on plain numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureLibrary.h"
#include "support/TempFolder.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

class UiImageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::filesystem::create_directories(folder / "art");
        // The size must come from width and height, with or without a px suffix, because the
        // viewBox is ten times smaller.
        tarn::testing::WriteFileBytes(folder / "art/wide.svg",
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"360px\" height=\"140\" viewBox=\"0 0 36 14\">"
                                      "<rect width=\"36\" height=\"14\" fill=\"#fff\"/></svg>");
        // With no width or height the viewBox supplies 64 x 32. The stroke-width on the inner
        // element must not be mistaken for a width.
        tarn::testing::WriteFileBytes(folder / "art/boxed.svg",
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 32\"><rect stroke-width=\"9\"/></svg>");
        tarn::testing::WriteFileBytes(folder / "art/sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
        // A valid PNG signature followed by junk, so recognising the file type is not enough to
        // read it.
        tarn::testing::WriteFileBytes(folder / "art/broken.png", "\x89PNG\r\n\x1a\n-not-a-header");
        Image(30, 20, {255, 0, 0, 255}).SavePng((folder / "art/red.png").string());
        TextureLibrary::Of(runtime).SetRoot(folder.Path());
        backend = &runtime.SetService<RenderBackend>(std::make_unique<NullRenderBackend>());
        MakeCanvas();
    }
    // Counts from the last time the log was cleared, adding one for each error entry that contains
    // the fragment.
    int ErrorsMentioning(const std::string& fragment) {
        int count = 0;
        for (const LogEntry& entry : Log::Entries()) count += entry.level == LogLevel::Error && entry.text.find(fragment) != std::string::npos;
        return count;
    }
    // Returns a reference to the backend's figures, so read them before running another frame.
    const RenderStats& Frame() {
        Step();
        return backend->FrameStats();
    }

    tarn::testing::TempFolder folder;
    RenderBackend* backend = nullptr;
};

struct NativeCase {
    const char* path;
    Vector2 size;
};

}  // namespace

TEST_F(UiImageTest, SetNativeSizeTakesThePicturesOwnPixels) {
    const NativeCase cases[] = {
        {"art/wide.svg", {360, 140}},
        {"art/boxed.svg", {64, 32}},
        {"art/red.png", {30, 20}},
    };
    for (const NativeCase& c : cases) {
        SCOPED_TRACE(c.path);
        UiImage* image = MakeImage(c.path, canvas->transform(), {0, 0}, {10, 10});
        auto* rect = image->rectTransform();
        rect->SetAnchorMin({0, 0});
        // Stretched anchors add the parent's size to sizeDelta: on a canvas 1242 wide, 360 would
        // come out as 1602. SetNativeSize must therefore bring the anchors together for the
        // rectangle to match the picture.
        rect->SetAnchorMax({1, 1});
        image->SetSpritePath(c.path);
        image->SetNativeSize();
        ExpectNear(rect->sizeDelta(), c.size);
        ExpectNear(rect->size(), c.size);
        EXPECT_EQ(rect->anchorMax(), rect->anchorMin());
    }
}

TEST_F(UiImageTest, AMissingBrokenOrRefusedPictureIsReportedOnceAndDrawsNothing) {
    const char* paths[] = {"art/missing.svg", "art/sizeless.svg", "art/broken.png", "../outside.png", "/etc/passwd"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Clearing the log for each path keeps the count below to this picture alone.
        Log::ClearEntries();
        UiImage* image = MakeImage(path, canvas->transform(), {0, 0}, {10, 10});
        image->SetSpritePath(path);
        image->SetNativeSize();
        // With no native size to take, the rectangle keeps its 10 x 10.
        ExpectNear(image->rectTransform()->sizeDelta(), {10, 10});
        EXPECT_EQ(Frame().quads, 0);
        // The second frame shows that a failed picture is not reported again each time it is
        // needed.
        EXPECT_EQ(Frame().quads, 0);
        EXPECT_EQ(ErrorsMentioning(path), 1);
        // Removes the image so that it cannot add to the next path's counts.
        runtime.Destroy(&image->gameObject());
    }
}

TEST_F(UiImageTest, ASpriteAssetNamesThePictureAndItsBorders) {
    Sprite sprite("art/wide.svg");
    sprite.SetBorder({20, 10, 30, 40});
    UiImage* image = MakeImage("Image", canvas->transform(), {0, 0}, {500, 300});
    image->SetSpritePath("art/red.png");
    image->SetSprite(&sprite);
    EXPECT_EQ(image->texturePath(), "art/wide.svg");
    EXPECT_TRUE(image->spritePath().empty()) << "one source replaces the other";
    const RenderStats& sliced = Frame();
    EXPECT_EQ(sliced.quads, 0);
    // Nine cells of two triangles each. The borders take 50 units on each axis, less than 500 x
    // 300, so no cell is empty.
    EXPECT_EQ(sliced.triangles, 18) << "nine-sliced by the sprite's borders, as one mesh";
    image->SetBorder({0, 0, 0, 0});
    // The image keeps using the sprite it was given, so clearing the sprite's borders brings the
    // next frame back to a single quad.
    sprite.SetBorder({});
    EXPECT_EQ(Frame().quads, 1);
}

TEST_F(UiImageTest, FillMethodsDrawTheirShare) {
    UiImage* image = MakeImage("Fill", canvas->transform(), {0, 0}, {200, 200});
    image->SetSpritePath("art/red.png");
    EXPECT_EQ(Frame().quads, 1);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0);
    EXPECT_EQ(Frame().quads, 0);
    image->SetFillAmount(0.3f);
    EXPECT_EQ(Frame().quads, 1);
    image->SetFillMethod(FillMethod::Radial360);
    const RenderStats& radial = Frame();
    EXPECT_EQ(radial.triangleLists, 1);
    // 30% is 108 degrees. The sweep passes the first corner at 45 and stops before the next at
    // 135, which leaves two triangles around the centre.
    EXPECT_EQ(radial.triangles, 2) << "30% from the bottom, clockwise: up to one corner and on";
    image->SetColor({1, 1, 1, 0});
    EXPECT_EQ(Frame().triangleLists, 0) << "fully transparent draws nothing";
}

TEST_F(UiImageTest, AMaskClipsWhatIsDrawnBelowIt) {
    RectTransform* window = MakeRect("Window", canvas->transform(), {0, 0}, {100, 100});
    window->gameObject().AddComponent<RectMask>();
    MakeImage("Inside", *window, {0, 0}, {50, 50});
    MakeImage("Outside", *window, {500, 0}, {50, 50});
    MakeImage("Free", canvas->transform(), {500, 0}, {50, 50});
    const RenderStats& stats = Frame();
    EXPECT_EQ(stats.clips, 1);
    // Culled quads are counted here too, so all three images appear. The free one shares the
    // outside one's position but has no mask above it.
    EXPECT_EQ(stats.quads, 3);
    EXPECT_EQ(stats.culled, 1) << "the masked image outside the window";
}

TEST_F(UiImageTest, AnimatedScalesReuseAFewRasterisedSizes) {
    UiImage* image = MakeImage("Pulse", canvas->transform(), {0, 0}, {360, 140});
    image->SetSpritePath("art/wide.svg");
    Step();
    // Taken after the first step, so the load at scale 1 is left out of the difference.
    int before = backend->TextureFileLoads();
    for (int frame = 0; frame <= 60; ++frame) {
        float scale = 1 + frame / 60.0f;
        image->transform().SetLocalScale({scale, scale, 1});
        Step();
    }
    EXPECT_LE(backend->TextureFileLoads() - before, 4) << "x1.19, x1.41, x1.68, x2";
}

// The larger of the two drawn-to-native ratios is rounded up to a power of 2^(1/4), and both sides
// are scaled by it. For 256 x 128 drawn at 512 x 300 the ratios are 2 and 2.34; the next step is
// 2^1.25, about 2.378, giving 609 x 304. Shrinking follows the same rule: 200 / 256 = 0.78 goes up
// to 0.841, giving 215. The longer side stops at 4096 with the shape kept, so 1000 x 500 ends at
// 4096 x 2048.
TEST(TextureLibraryTest, RasterSizesRoundUpToQuarterOctaves) {
    struct Case {
        PixelSize native;
        Vector2 drawn;
        PixelSize expected;
    } cases[] = {
        {{256, 256}, {256, 256}, {256, 256}},
        {{256, 256}, {200, 200}, {215, 215}},
        {{256, 256}, {257, 100}, {304, 304}},
        {{256, 128}, {512, 300}, {609, 304}},
        {{256, 256}, {0, 0}, {256, 256}},
        {{1000, 500}, {9000, 9000}, {4096, 2048}},
        // A huge declared size drawn at no size must not ask for its native size.
        {{200000, 200000}, {0, 0}, {4096, 4096}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureLibrary::RasterSizeFor(c.native, c.drawn), c.expected)
            << c.drawn.x << "x" << c.drawn.y;
    }
}
