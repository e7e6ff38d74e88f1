/*
 * Tests what the render backends share, without a real renderer: clip nesting, culling and
 * counters, text layout, and the texture cache with its budget. Layout and clip tests draw through
 * a recording backend whose overridden hooks receive what is left after clipping, alignment and
 * wrapping. Texture tests use the plain null backend with files in a temporary folder, and read
 * its load counters to tell a cache hit from a fresh read. Drawing happens between BeginFrame and
 * EndFrame, and the frame's statistics are read after EndFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace tarn;

namespace {

// Keeps where each text line and triangle list would have been drawn. Its text has a fixed advance
// of half the size per character and lines 1.25 sizes high, so positions are easy to state.
class RecordingBackend : public NullRenderBackend {
public:
    struct Line {
        std::string text;
        Vector2 topLeft;
    };
    std::vector<Line> lines;
    // Clips in the order the base class applied them, so the last entry is the one in force.
    std::vector<Rect> appliedClips;
    // Counts calls, not triangles; the number of triangles comes from FrameStats.
    int triangleSubmits = 0;

protected:
    // The line arrives as a view, so it is copied into a string that can be read after the frame.
    void SubmitTextLine(std::string_view line, const TextStyle&, Vector2 topLeft) override {
        lines.push_back({std::string(line), topLeft});
    }
    void SubmitTriangles(TextureHandle, std::span<const Vertex>, std::span<const int>) override { ++triangleSubmits; }
    void ApplyClip(const Rect& clip) override { appliedClips.push_back(clip); }
    float MeasureLine(std::string_view line, const TextStyle& style) override {
        // The size is in bytes, so the fixed advance holds for the ASCII texts used here.
        return line.size() * style.fontSize * 0.5f;
    }
    float LineHeight(const TextStyle& style) override { return style.fontSize * 1.25f; }
};

// Quiets the log and empties it before each test. The log is reached through static calls and
// outlives a single test, so entries left from an earlier one would spoil the error counts.
class RenderBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Log::ClearEntries();
    }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Counts only entries at Error level whose text contains the fragment. Tests pass the file's
    // path, which ties the error to that file.
    int ErrorsMentioning(const std::string& fragment) {
        int count = 0;
        for (const LogEntry& e : Log::Entries()) {
            if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) ++count;
        }
        return count;
    }
};

}  // namespace

TEST_F(RenderBackendTest, NestedClipsIntersectAndPopRestores) {
    RecordingBackend backend;
    backend.BeginFrame(100, 200, Color::Black());
    EXPECT_EQ(backend.CurrentClip(), (Rect{0, 0, 100, 200}));
    // Spans x from -10 to 50 and y from 20 to 120; the frame cuts off the part left of 0.
    backend.PushClip({-10, 20, 60, 100});
    EXPECT_EQ(backend.CurrentClip(), (Rect{0, 20, 50, 100})) << "clipped to the frame";
    // The x range 30 to 130 meets 0 to 50 in 30 to 50, and the y range 0 to 50 meets 20 to 120 in
    // 20 to 50, hence a 20 by 30 clip.
    backend.PushClip({30, 0, 100, 50});
    EXPECT_EQ(backend.CurrentClip(), (Rect{30, 20, 20, 30}));
    backend.PushClip({80, 0, 10, 10});
    EXPECT_TRUE(backend.CurrentClip().IsEmpty()) << "disjoint masks leave nothing";
    backend.PopClip();
    EXPECT_EQ(backend.CurrentClip(), (Rect{30, 20, 20, 30}));
    // Two clips are still on the stack here, and removing both must bring back the frame's own
    // rectangle.
    backend.PopClip();
    backend.PopClip();
    EXPECT_EQ(backend.CurrentClip(), (Rect{0, 0, 100, 200}));
    backend.EndFrame();
    // back() on an empty vector is undefined, so the test stops here if no clip was applied.
    ASSERT_FALSE(backend.appliedClips.empty());
    EXPECT_EQ(backend.appliedClips.back(), (Rect{0, 0, 100, 200})) << "the backend is told the restored clip";
}

TEST_F(RenderBackendTest, DrawsOutsideTheClipAreCulledAndCounted) {
    RecordingBackend backend;
    // A default-constructed handle is invalid and stands for a texture that failed to load.
    TextureHandle none;
    backend.BeginFrame(100, 100, Color::Black());
    backend.PushClip({0, 0, 50, 50});
    backend.DrawQuad(RenderBackend::QuadFromRect({10, 10, 10, 10}), Color::White());
    backend.DrawQuad(RenderBackend::QuadFromRect({60, 60, 10, 10}), Color::White());
    backend.DrawRect({70, 0, 10, 10}, Color::White());
    // The text's rectangle starts at y 80, below the clip's end at 50, so the line must not reach
    // SubmitTextLine.
    backend.DrawText("far away", {}, {0, 80, 100, 20});
    backend.DrawQuad(RenderBackend::QuadFromRect({10, 10, 10, 10}), none, {0, 0, 1, 1}, Color::White());
    backend.PopClip();
    backend.EndFrame();
    const RenderStats& stats = backend.FrameStats();
    // Draws are counted when they are asked for, so the culled quad and the one with the invalid
    // texture are both included.
    EXPECT_EQ(stats.quads, 3);
    EXPECT_EQ(stats.rects, 1);
    EXPECT_EQ(stats.texts, 1);
    // The quad at 60, the rect at 70 and the text. The quad with the invalid texture lies inside
    // the clip and does not count as culled.
    EXPECT_EQ(stats.culled, 3);
    EXPECT_EQ(stats.triangles, 2) << "only the visible quad reaches the backend";
    EXPECT_EQ(backend.triangleSubmits, 1) << "a quad with an invalid texture draws nothing";
    EXPECT_TRUE(backend.lines.empty());

    // An empty second frame separates the two sets of counters: the frame's go back to zero while
    // the totals keep the first frame's quads.
    backend.BeginFrame(100, 100, Color::Black());
    backend.EndFrame();
    EXPECT_EQ(backend.FrameStats().quads, 0) << "counts start again each frame";
    EXPECT_EQ(backend.TotalStats().quads, 3);
    EXPECT_EQ(backend.FramesDrawn(), 2);
}

TEST_F(RenderBackendTest, TextLinesAreAlignedInTheRectangle) {
    // The null backend measures half an em per character and 1.25 em per line.
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        Vector2 firstLine, secondLine;
    };
    // Each line is aligned by its own width, while the block of two lines is placed as a whole.
    // Centred, "abcd" starts at 10 + (200 - 20) / 2 = 100 and "ab" at 105. The block is 25 tall,
    // so its middle position starts at 20 + (100 - 25) / 2 = 57.5 and its bottom position at 120 -
    // 25 = 95.
    const Rect rect{10, 20, 200, 100};
    // "abcd" is 20 wide, "ab" 10; a line is 12.5 tall.
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, {10, 20}, {10, 32.5f}},
        {HorizontalAlign::Center, VerticalAlign::Middle, {100, 57.5f}, {105, 70}},
        {HorizontalAlign::Right, VerticalAlign::Bottom, {190, 95}, {200, 107.5f}},
    };
    for (const Case& c : cases) {
        // A new backend for each case, so lines[0] and lines[1] belong to this case alone.
        RecordingBackend backend;
        TextStyle style;
        style.fontSize = 10;
        style.horizontal = c.horizontal;
        style.vertical = c.vertical;
        backend.BeginFrame(300, 300, Color::Black());
        backend.DrawText("abcd\nab", style, rect);
        backend.EndFrame();
        ASSERT_EQ(backend.lines.size(), 2u);
        EXPECT_EQ(backend.lines[0].text, "abcd");
        EXPECT_EQ(backend.lines[0].topLeft, c.firstLine) << static_cast<int>(c.horizontal);
        EXPECT_EQ(backend.lines[1].topLeft, c.secondLine) << static_cast<int>(c.horizontal);
    }
}

TEST_F(RenderBackendTest, WrapBreaksAtSpacesAndKeepsLongWordsWhole) {
    RecordingBackend backend;
    TextStyle style;
    style.fontSize = 10;  // 5 per character
    style.wrap = true;
    backend.BeginFrame(300, 300, Color::Black());
    // A width of 50 holds ten characters. "one two" takes 35, but "one two three" would take 65,
    // so "three" moves down. The long word is 105 wide and overflows on a line of its own. The
    // newline breaks in any case.
    backend.DrawText("one two three\nincomprehensibilities x", style, {0, 0, 50, 200});
    backend.EndFrame();
    std::vector<std::string> texts;
    for (auto& line : backend.lines) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"one two", "three", "incomprehensibilities", "x"}));
    // The width is that of the widest wrapped line, 35, and the height is two lines of 12.5.
    EXPECT_EQ(backend.MeasureText("one two three", style, 50), (Vector2{35, 25}));
    EXPECT_EQ(backend.MeasureText("one two three", style), (Vector2{65, 12.5f})) << "no width, no wrap";
}

TEST_F(RenderBackendTest, TexturesAreCachedPerPathAndSizedFromPngHeaders) {
    test::TempDir dir;
    std::string png = test::WriteQuadrantPng(dir);
    std::string svg = dir.File("icon.svg");
    test::WriteText(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    NullRenderBackend backend;

    TextureHandle first = backend.LoadTexture(png);
    TextureHandle again = backend.LoadTexture(png, {32, 32});
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first, again) << "a raster size means nothing for a PNG";
    EXPECT_EQ(backend.TextureSize(first), (PixelSize{4, 4}));

    TextureHandle small = backend.LoadTexture(svg, {16, 16});
    // The size asked for is part of an SVG's identity in the cache, so the same file at two sizes
    // yields two handles.
    TextureHandle large = backend.LoadTexture(svg, {128, 96});
    EXPECT_NE(small, large);
    EXPECT_EQ(backend.TextureSize(large), (PixelSize{128, 96}));
    EXPECT_EQ(backend.LoadTexture(svg, {16, 16}), small);
    // One read for the PNG and one for each SVG size; the repeated requests add nothing.
    EXPECT_EQ(backend.TextureFileLoads(), 3);
    EXPECT_EQ(backend.TextureSize(TextureHandle{}), (PixelSize{0, 0}));
}

TEST_F(RenderBackendTest, UnreadableTexturesLogOneErrorNamingThePath) {
    test::TempDir dir;
    std::string missing = dir.File("missing.png");
    std::string broken = dir.File("broken.png");
    // The explicit length 8 takes just the signature's bytes. The file therefore starts like a PNG
    // but has no valid header after it, a different failure from a missing file.
    test::WriteText(broken, std::string("\x89PNG\r\n\x1a\n", 8) + "garbage");
    NullRenderBackend backend;
    for (const std::string& path : {missing, broken}) {
        EXPECT_FALSE(backend.LoadTexture(path).IsValid()) << path;
        // The second request must be answered from the remembered failure, or the log would get
        // the same error again.
        EXPECT_FALSE(backend.LoadTexture(path).IsValid()) << path;
        EXPECT_EQ(ErrorsMentioning(path), 1) << path;
    }
    // Failed reads count as well, one for each path.
    EXPECT_EQ(backend.TextureFileLoads(), 2);
}

TEST_F(RenderBackendTest, PastTheBudgetTheLeastRecentlyDrawnTexturesGoAndComeBackWhenDrawn) {
    test::TempDir dir;
    std::vector<std::string> files;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        files.push_back(dir.File(name));
        ASSERT_TRUE(Image(32, 32, {255, 0, 0, 255}).SavePng(files.back()));
    }
    // 32 by 32 pixels at four bytes each, 4096 bytes; the budget below has room for two of the
    // three pictures.
    constexpr std::size_t kBytes = 32 * 32 * 4;
    NullRenderBackend backend;
    backend.SetTextureBudget(2 * kBytes);
    std::vector<TextureHandle> textures;
    for (const std::string& file : files) textures.push_back(backend.LoadTexture(file));
    // Draws the chosen textures in one frame of their own, so each call marks them as used
    // together and lets EndFrame settle the cache.
    auto draw = [&](std::initializer_list<int> which) {
        backend.BeginFrame(100, 100, Color::Black());
        for (int i : which) backend.DrawQuad(RenderBackend::QuadFromRect({0, 0, 10, 10}), textures[i], {0, 0, 1, 1}, Color::White());
        backend.EndFrame();
    };

    draw({0, 1, 2});
    EXPECT_EQ(backend.LoadedTextureCount(), 3) << "what a frame draws is on screen and stays, over budget or not";
    // Texture 0 is not part of this frame, which makes it the one to go when the total falls from
    // three pictures to two.
    draw({1, 2});
    EXPECT_EQ(backend.LoadedTextureCount(), 2);
    EXPECT_EQ(backend.LoadedTextureBytes(), 2 * kBytes);
    EXPECT_EQ(backend.TextureFileLoads(), 3);

    draw({0});
    EXPECT_EQ(backend.TextureFileLoads(), 4) << "the unloaded texture is read again for its handle";
    EXPECT_EQ(backend.LoadedTextureCount(), 2) << "the oldest of the others made room";
    EXPECT_EQ(backend.LoadTexture(files[0]), textures[0]);
    // Texture 1 was drawn before texture 2 in the last frame they shared, so it is the one
    // unloaded. Its size must still be known, as layout may ask for it without drawing.
    EXPECT_EQ(backend.TextureSize(textures[1]), (PixelSize{32, 32})) << "an unloaded texture keeps its size";
    // The quad is drawn in the same frame that reads the texture back, not one frame later.
    EXPECT_EQ(backend.FrameStats().triangles, 2);

    int makes = 0;
    // Counts its runs, which shows whether the backend used the cached picture or asked for a new
    // one.
    auto make = [&] {
        ++makes;
        return Image(8, 8, {1, 2, 3, 4});
    };
    const TextureHandle made = backend.MadeTexture("dot", make);
    EXPECT_EQ(backend.MadeTexture("dot", make), made);
    EXPECT_EQ(makes, 1);
    // With no budget at all, only what the current frame draws can stay. The frames below draw
    // texture 0 alone, so the made texture is unloaded and must be rebuilt from its callback when
    // drawn.
    backend.SetTextureBudget(0);
    draw({0});
    draw({0});
    backend.BeginFrame(100, 100, Color::Black());
    backend.DrawQuad(RenderBackend::QuadFromRect({0, 0, 10, 10}), made, {0, 0, 1, 1}, Color::White());
    backend.EndFrame();
    EXPECT_EQ(makes, 2) << "a made texture that was unloaded is made again";
    EXPECT_EQ(backend.LoadedTextureCount(), 1);
}

TEST_F(RenderBackendTest, AChangedFileIsReadAgainForItsHandleWhenNextDrawn) {
    test::TempDir dir;
    const std::string file = dir.File("picture.png");
    ASSERT_TRUE(Image(32, 32, {255, 0, 0, 255}).SavePng(file));
    NullRenderBackend backend;
    const TextureHandle texture = backend.LoadTexture(file);
    auto draw = [&] {
        backend.BeginFrame(100, 100, Color::Black());
        backend.DrawQuad(RenderBackend::QuadFromRect({0, 0, 10, 10}), texture, {0, 0, 1, 1}, Color::White());
        backend.EndFrame();
    };
    draw();
    // The new picture has other dimensions than the first, so the size alone reveals which version
    // is loaded.
    ASSERT_TRUE(Image(16, 8, {0, 0, 255, 255}).SavePng(file));
    // Only unloads the picture; the file is read again by the next draw, as the zero count below
    // shows.
    backend.ReloadTextureFile(file);
    EXPECT_EQ(backend.LoadedTextureCount(), 0);
    draw();
    EXPECT_EQ(backend.TextureFileLoads(), 2);
    EXPECT_EQ(backend.TextureSize(texture), (PixelSize{16, 8})) << "the handle shows the new picture";
    EXPECT_EQ(backend.LoadTexture(file), texture);
}
