/*
 * Checks how a posed skeleton becomes triangles on a render backend. The tests load either the
 * real character file or a small temporary skeleton, draw it between BeginFrame and EndFrame, and
 * then read back the draws the recording backend kept. Where those draws don't tell enough, the
 * tests ask the backend for texture sizes and file load counts, or read the log. Several tests
 * find a slot's draw by its position in the list, so they rely on each visible slot giving one
 * draw in slot order.
 */
#include "engine/skeleton/SkeletonDrawer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/skeleton/SkeletonDataLoader.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace tarn;

namespace {

const std::filesystem::path kCharacterFile =
    std::filesystem::path(TARN_SOURCE_DIR) / "content/art/character/character.skeleton.json";

// Keeps what each draw handed to the backend.
class RecordingBackend : public NullRenderBackend {
public:
    struct Draw {
        TextureHandle texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Draw> draws;

protected:
    void SubmitTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                         std::span<const int> indices) override {
        // The spans only view the caller's memory, so their contents are copied to stay readable
        // after the frame has ended.
        draws.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
};

// Loader errors are reported as non-fatal failures, so the function still returns whatever the
// loader gave. Callers must therefore check the pointer before building a Skeleton from it.
std::shared_ptr<const SkeletonData> LoadCharacter() {
    ContentErrors errors;
    auto data = SkeletonDataLoader::LoadFile(kCharacterFile, errors);
    for (const ContentError& error : errors) ADD_FAILURE() << error.ToString();
    return data;
}

// The torso slot's draw: the seventh slot, and every slot before it shows an image.
const RecordingBackend::Draw& TorsoDraw(const RecordingBackend& backend) {
    // Bounds are checked by at(), so a frame with fewer than seven draws throws instead of reading
    // past the end.
    return backend.draws.at(6);
}

}  // namespace

TEST(SkeletonDrawerTest, MapsSkeletonSpaceToFramePixelsWithScaleAndFlip) {
    auto data = LoadCharacter();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Pins the slot that TorsoDraw's fixed index stands for. If the character file is reordered,
    // the test stops here rather than comparing another image's corners.
    ASSERT_EQ(skeleton.Data().Slots()[6].name, "torso");
    // The torso image is 148 x 168 with its pivot, the root, 156 px below its top edge.
    struct Case {
        const char* name;
        SkeletonView view;
        Vector2 imageTopLeft, imageBottomRight;  // in frame pixels
    };
    // Worked from the image size: at 1:1 the left edge is 270 - 148/2 = 196, the top 600 - 156 =
    // 444 and the bottom 444 + 168 = 612. At half size the top is 200 - 78 = 122. Mirroring swaps
    // only the two x values, 63 and 137.
    const Case cases[] = {
        {"1:1", {{270, 600}, 1, false}, {196, 444}, {344, 612}},
        {"half size", {{100, 200}, 0.5f, false}, {63, 122}, {137, 206}},
        {"mirrored: the image's left edge lands on the right", {{100, 200}, 0.5f, true}, {137, 122}, {63, 206}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBackend backend;
        SkeletonDrawer drawer(backend);
        backend.BeginFrame(540, 960, Color::White());
        drawer.Draw(skeleton, c.view);
        backend.EndFrame();
        // One draw for each slot is what lets a slot index serve as a draw index below.
        ASSERT_EQ(backend.draws.size(), data->Slots().size());
        const auto& torso = TorsoDraw(backend);
        // Six indices make the two triangles of one quad.
        ASSERT_EQ(torso.indices.size(), 6u);
        // Without these flags the loop would pass silently if no vertex carried the expected
        // texture coordinates.
        bool sawTopLeft = false, sawBottomRight = false;
        for (const Vertex& v : torso.vertices) {
            // Corners are recognised by texture coordinate, not by vertex position in the list, so
            // the mirrored case follows the image's own top left corner to the right-hand side.
            if (v.uv == Vector2{0, 0}) {
                sawTopLeft = true;
                EXPECT_NEAR(v.position.x, c.imageTopLeft.x, 1e-3);
                EXPECT_NEAR(v.position.y, c.imageTopLeft.y, 1e-3);
            }
            if (v.uv == Vector2{1, 1}) {
                sawBottomRight = true;
                EXPECT_NEAR(v.position.x, c.imageBottomRight.x, 1e-3);
                EXPECT_NEAR(v.position.y, c.imageBottomRight.y, 1e-3);
            }
        }
        EXPECT_TRUE(sawTopLeft && sawBottomRight);
    }
}

TEST(SkeletonDrawerTest, DrawsSlotsInDrawOrderTintedBySlotAndSkeleton) {
    auto data = LoadCharacter();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.SetColor({1, 1, 1, 0.5f});
    // The drawn tint is the slot colour times the skeleton colour, channel by channel: red {1, 0,
    // 0, 1} times {1, 1, 1, 0.5} gives {1, 0, 0, 0.5}. The hair's alpha of 0 stays 0 whatever the
    // skeleton's alpha is.
    skeleton.FindSlot("torso")->color = {1, 0, 0, 1};
    skeleton.FindSlot("hair")->color = {1, 1, 1, 0};
    RecordingBackend backend;
    SkeletonDrawer drawer(backend);
    backend.BeginFrame(540, 960, Color::White());
    drawer.Draw(skeleton, {{270, 600}, 1, false});
    backend.EndFrame();

    // The transparent hair is skipped; everything else keeps the file's order.
    ASSERT_EQ(backend.draws.size(), data->Slots().size() - 1);
    // The torso keeps index 6 although a draw was dropped, because the hair comes later in the
    // order.
    EXPECT_EQ(backend.draws[6].vertices[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(backend.draws[0].vertices[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(backend.draws[0].texture, drawer.Texture(*skeleton.FindSlot("shin_L")->attachment));
    EXPECT_EQ(backend.draws.back().texture, drawer.Texture(*skeleton.FindSlot("mouth")->attachment));
}

TEST(SkeletonDrawerTest, LoadsEachImageOnceAcrossFramesAndSkins) {
    auto data = LoadCharacter();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    ASSERT_TRUE(skeleton.SetSkin("skin_a"));
    // SetSkin leaves empty slots empty, so the setup pose is applied afterwards to fill them from
    // the new skin.
    skeleton.SetSlotsToSetupPose();
    RecordingBackend backend;
    SkeletonDrawer drawer(backend);
    auto frame = [&] {
        backend.BeginFrame(540, 960, Color::White());
        drawer.Draw(skeleton, {{270, 600}, 1, false});
        backend.EndFrame();
    };
    frame();
    frame();
    const int slots = static_cast<int>(data->Slots().size());
    // Two frames were drawn but the count equals one load per slot, so the second frame was served
    // from the cache.
    EXPECT_EQ(backend.TextureFileLoads(), slots);
    EXPECT_EQ(drawer.CachedTextureCount(), slots);

    // Two face images are shared by both skins; the fifteen body parts are new.
    ASSERT_TRUE(skeleton.SetSkin("skin_b"));
    frame();
    EXPECT_EQ(backend.TextureFileLoads(), slots + 15);
    // The closed eyes are one more image, loaded by the first of the next two frames and reused by
    // the second, which takes the total from 15 to 16 beyond the slot count.
    ASSERT_TRUE(skeleton.SetAttachment("eyes", "eyes_closed"));
    frame();
    frame();
    EXPECT_EQ(backend.TextureFileLoads(), slots + 16);
}

TEST(SkeletonDrawerTest, RasterisesSvgImagesAtTheAttachmentSizeTimesTheRasterScale) {
    auto data = LoadCharacter();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const RegionAttachment& head = *skeleton.FindSlot("head")->attachment;
    RecordingBackend backend;
    SkeletonDrawer drawer(backend);
    EXPECT_EQ(backend.TextureSize(drawer.Texture(head)), (PixelSize{264, 214}));
    // The same attachment is asked for again after the scale changes, so a texture made at the old
    // scale must not be handed back: 264 x 214 becomes 528 x 428.
    drawer.SetRasterScale(2);
    EXPECT_EQ(backend.TextureSize(drawer.Texture(head)), (PixelSize{528, 428}));
    // Requests above the upper limit are clamped, so 100 is stored as 4.
    drawer.SetRasterScale(100);
    EXPECT_FLOAT_EQ(drawer.RasterScale(), 4);
}

TEST(SkeletonDrawerTest, AnImageMissingAtDrawTimeIsLoggedOnceAndLeavesTheOtherSlots) {
    tarn::testing::SkeletonFiles files;
    auto data = files.LoadValid(tarn::testing::BaseSkeleton());
    ASSERT_TRUE(data);
    // The image is removed only after loading, so the document loads without faults and the
    // failure first appears when the drawer asks for the texture.
    std::filesystem::remove(files.Folder().Path() / "images/fist.png");
    Skeleton skeleton(data);
    Log::SetStderrEnabled(false);
    // Log entries are shared by the whole process, so earlier ones are dropped before the errors
    // are counted.
    Log::ClearEntries();
    RecordingBackend backend;
    SkeletonDrawer drawer(backend);
    for (int i = 0; i < 3; ++i) {
        backend.BeginFrame(100, 100, Color::White());
        drawer.Draw(skeleton, {{50, 50}, 1, false});
        backend.EndFrame();
    }
    // Output is switched back on before the assertions, since a failing ASSERT returns at once and
    // would leave it off for later tests.
    Log::SetStderrEnabled(true);
    // Three frames with only the body visible give three draws; the hand slot adds none.
    ASSERT_EQ(backend.draws.size(), 3u);
    EXPECT_EQ(backend.draws[0].texture, drawer.Texture(*skeleton.FindSlot("body")->attachment));
    int errors = 0;
    for (const LogEntry& entry : Log::Entries())
        if (entry.level == LogLevel::Error && entry.text.find("images/fist.png") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}
