/*
 * Checks the built game from the outside: by its exit code, the text it prints and the pictures it
 * writes. The tests start whole game processes through RunGame, then load the captured PNGs and
 * look at their size and colours. Game time runs at 60 frames a second, and the expected frame
 * counts and times follow from that. Loops over good cases take a new folder for each run, so
 * nothing saved by one run reaches the next; the bad requests share one folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/TempFolder.h"
#include "tests/app/GameRun.h"

namespace fs = std::filesystem;
using tarn::testing::GameRun;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How many different colours a picture has, sampled on a grid: a blank or one-colour frame has one.
std::size_t SampledColours(const tarn::Image& image) {
    std::set<std::uint32_t> colours;
    // The steps give a grid of about 20 by 40 points: on 1080 x 2400 they are 54 and 60 pixels, so
    // 800 samples. A picture must be at least 20 wide and 40 high, because a smaller one makes a
    // step of 0.
    for (int y = 0; y < image.Height(); y += image.Height() / 40) {
        for (int x = 0; x < image.Width(); x += image.Width() / 20) {
            tarn::Rgba8 c = image.At(x, y);
            // Packs the three channels into one number, so the set counts equal colours once.
            // Alpha is left out: two samples that differ in alpha alone are one colour.
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    }
    return colours.size();
}

}  // namespace

TEST(GameRunTest, HeadlessRunsTheAskedFramesOrSecondsOfTheDefaultScene) {
    struct Case {
        std::vector<std::string> args;
        std::string summary;
    };
    // The seconds are frames / 60 with two decimals: 7 frames give 0.1167, printed as 0.12, and
    // 0.5 s gives 30 frames. When both bounds are given, the 3 frames end the run long before the
    // 2 s. With no bound the run lasts 180 frames.
    const std::vector<Case> cases = {
        {{"--frames", "7"}, "Tarn: scene Loading on phone (1080x2400) headless for 7 frames, 0.12 s of game time\n"},
        {{"--seconds", "0.5"}, "Tarn: scene Loading on phone (1080x2400) headless for 30 frames, 0.50 s of game time\n"},
        {{"--seconds", "2", "--frames", "3"}, "Tarn: scene Loading on phone (1080x2400) headless for 3 frames, 0.05 s of game time\n"},
        {{}, "Tarn: scene Loading on phone (1080x2400) headless for 180 frames, 3.00 s of game time\n"},
        {{"--device", "tablet", "--frames", "1", "--seed", "9"},
         "Tarn: scene Loading on tablet (1536x2048) headless for 1 frames, 0.02 s of game time\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun run = RunGame(folder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The whole of stdout is compared, so one more printed line of any kind fails the case.
        EXPECT_EQ(run.out, c.summary);
        EXPECT_FALSE(Contains(run.err, "[error]")) << run.err;
    }
}

TEST(GameRunTest, CapturesArePngsOfTheProfilesSizeTakenAtTheirTimes) {
    struct Case {
        std::string device;
        tarn::PixelSize size;
    };
    const std::vector<Case> cases = {{"phone", {1080, 2400}}, {"tablet", {1536, 2048}}, {"reference", {1242, 2208}}};
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path late = folder / "shots/late.png", early = folder / "early.png";
        // Out of order on purpose; a run without a bound lasts until its last capture.
        GameRun run = RunGame(folder, {"--headless", "--device", c.device, "--screenshot-at", "3.5:" + late.string(),
                                       "--screenshot-at", "0:" + early.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The later capture sets the length: 3.5 s x 60 = 210 frames, though it comes first on the
        // command line.
        EXPECT_TRUE(Contains(run.out, "headless for 210 frames")) << run.out;
        for (const fs::path& file : {early, late}) {
            std::string error;
            std::optional<tarn::Image> image = tarn::Image::Load(file.string(), &error);
            // An assertion that ends the test is needed here, since the lines below read through
            // the optional.
            ASSERT_TRUE(image.has_value()) << c.device << ": " << error;
            EXPECT_EQ(image->Size(), c.size) << c.device << " " << file;
            EXPECT_GT(SampledColours(*image), 20u) << c.device << " " << file << " looks blank";
        }
    }
}

TEST(GameRunTest, WithoutADisplayTheGameSaysSoAndRunsHeadless) {
    struct Case {
        std::vector<std::string> set;
        std::string reason;
    };
    // No X server listens on this display, so the game must not settle for SDL's offscreen driver.
    const std::string display = ":93517";
    // The socket file of display N is X followed by N. If a server did listen on this one, the
    // second case would open a real window, so the test stops here.
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X93517"));
    const std::vector<Case> cases = {
        {{}, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // The X client library keeps what a failed connection allocated (the sanitizer build would
        // call that a leak of ours).
        {{"DISPLAY=" + display, "ASAN_OPTIONS=detect_leaks=0"}, "no display: cannot open DISPLAY '" + display + "'"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path shot = folder / "shot.png";
        // Without --headless the game has to find out for itself that it has no display. RunGame
        // takes the three inherited variables away before it adds those of the case, so a DISPLAY
        // in c.set is the only one the game sees.
        GameRun run = RunGame(folder, {"--frames", "2", "--screenshot-at", "0:" + shot.string(), "--trace", (folder / "trace.jsonl").string()},
                              {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, c.set);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The reason must be the first line. Without a newline in the output, npos + 1 wraps to 0,
        // the substring is empty and the comparison fails as it should.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.reason + "; running headless with autoplay\n") << run.out;
        EXPECT_TRUE(Contains(run.out, "headless for 2 frames")) << run.out;
        std::optional<tarn::Image> image = tarn::Image::Load(shot.string());
        ASSERT_TRUE(image.has_value()) << c.reason;
        EXPECT_EQ(image->Size(), (tarn::PixelSize{1080, 2400}));
    }
}

TEST(GameRunTest, AWindowedRunCapturesWhatTheWindowShows) {
    TempFolder folder;
    const fs::path shot = folder / "window.png";
    // The dummy video driver gives a real SDL window with no display server.
    GameRun run = RunGame(folder, {"--frames", "3", "--screenshot-at", "0:" + shot.string()}, {"DISPLAY", "WAYLAND_DISPLAY"},
                          {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "in a window for 3 frames")) << run.out;
    std::optional<tarn::Image> image = tarn::Image::Load(shot.string());
    ASSERT_TRUE(image.has_value());
    // A windowed capture has the size of the window, not the phone profile's 1080 x 2400.
    EXPECT_EQ(image->Size(), (tarn::PixelSize{414, 736}));
    // The phone's 1080 x 2400 frame fits the window's height; the sides are black bars.
    EXPECT_EQ(image->At(5, 368), (tarn::Rgba8{0, 0, 0, 255}));
    // The frame is scaled by 736 / 2400, which makes it about 331 pixels wide and leaves bars of
    // about 41 on each side. Both probes are 5 pixels in from an edge at half the height, well
    // inside the bars.
    EXPECT_EQ(image->At(408, 368), (tarn::Rgba8{0, 0, 0, 255}));
    EXPECT_GT(SampledColours(*image), 20u);
}

TEST(GameRunTest, BadRequestsAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    TempFolder folder;
    const std::string blocked = (folder / "file").string();
    // A plain file stands where the trace and capture paths need a folder, so neither of those
    // outputs can be created.
    tarn::testing::WriteFileBytes(blocked, "not a folder");
    const std::vector<Case> cases = {
        {{"--device", "watch"}, "unknown device 'watch'; known devices: reference, phone, tablet"},
        {{"--screenshot-at", "shot.png"}, "expected SECONDS:FILE, got 'shot.png'"},
        {{"--screenshot-at", "soon:shot.png"}, "'soon' is not a number of seconds"},
        {{"--screenshot-at", "-1:shot.png"}, "the time must be zero or more seconds"},
        {{"--scene", "Nowhere"}, "cannot start: scene 'Nowhere' did not load"},
        {{"--ad-network", "nowhere"}, "cannot start: no ad network settings 'nowhere'"},
        {{"--autoplay", "--levels", "0"}, "the number of levels must be a whole number of 1 or more, got '0'"},
        {{"--trace", blocked + "/trace.jsonl"}, "cannot write the trace to " + blocked + "/trace.jsonl"},
        {{"--frames", "3", "--screenshot-at", "5:" + (folder / "late.png").string()},
         "no capture at 5 s for " + (folder / "late.png").string() + ": the run ended at 0.05 s"},
        {{"--frames", "3", "--screenshot-at", "0:" + blocked + "/shot.png"}, "cannot write the capture at 0 s to " + blocked + "/shot.png"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun run = RunGame(folder, args);
        // Any code but 0 will do; the message on stderr tells the cases apart. A game that never
        // started also gives -1, and then the message check fails.
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
}

// F3's frame counter sits at the bottom left, where the banner goes: it must be drawn over it.
TEST(GameRunTest, TheFrameCounterIsReadableOverTheBanner) {
    TempFolder folder;
    tarn::testing::WriteFileBytes(folder / "f3.txt", "AT 0.5 key f3\n");
    // Two runs with the same scene, seed and capture time differ in nothing but the F3 script, so
    // a pixel that changes between them can be put down to the counter. The key comes at 0.5 s and
    // the picture at 5 s.
    auto capture = [&](const std::string& name, bool counter) {
        const fs::path shot = folder / (name + ".png");
        std::vector<std::string> args = {"--headless", "--scene", "Home", "--seed", "1", "--screenshot-at", "5:" + shot.string()};
        if (counter) args.insert(args.end(), {"--script", (folder / "f3.txt").string()});
        GameRun run = RunGame(folder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return tarn::Image::Load(shot.string());
    };
    const std::optional<tarn::Image> with = capture("with", true), without = capture("without", false);
    ASSERT_TRUE(with && without);
    // The counter's label: 100 pixels from the left, at the screen height / 1.08 from the top.
    int changed = 0, bannerPixels = 0;
    // 2400 / 1.08 is about 2222, the top row of a box of 60 x 60 pixels that starts at the label's
    // left edge.
    for (int y = 2222; y < 2282; ++y) {
        for (int x = 100; x < 160; ++x) {
            const tarn::Rgba8 a = with->At(x, y), b = without->At(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
            // Counts near-white pixels in the picture without the counter. They show that the
            // banner is really up there; without this, the counter could pass by being drawn over
            // an empty corner.
            bannerPixels += b.r > 200 && b.g > 200 && b.b > 200;
        }
    }
    EXPECT_GT(bannerPixels, 0) << "the banner is up where the counter is";
    EXPECT_GT(changed, 30) << "the counter shows over the banner";
}
