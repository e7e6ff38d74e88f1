#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "support/TempFolder.h"
#include "tests/app/GameRun.h"
#include "tests/support/GoldenImage.h"

namespace fs = std::filesystem;
using tarn::testing::GameRun;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;

namespace {

const fs::path kGoldenDir = fs::path(TARN_SOURCE_DIR) / "tests/fixtures/golden/screens";
// Beside the built game, so captures and difference pictures stay out of the source tree.
const fs::path kOutDir = fs::path(TARN_GAME_BINARY).parent_path() / "golden-out";
// Goldens are kept at a quarter of the screen's size in each direction.
constexpr int kReduction = 4;

struct Shot {
    const char* name;
    const char* at;
};

// The home screen of a first run, left alone; then one autoplayed attempt that answers wrong: the
// first stage's answer row and the "Oops!" popup with the MREC under it.
constexpr Shot kHomeShots[] = {{"home", "1"}};
constexpr Shot kPlayShots[] = {{"answers", "4.05"}, {"oops", "7.4"}};

template <std::size_t N>
void Capture(const TempFolder& folder, std::vector<std::string> args, const Shot (&shots)[N]) {
    for (const Shot& shot : shots) {
        args.insert(args.end(),
                    {"--screenshot-at",
                     std::string(shot.at) + ":" + (folder / (std::string(shot.name) + ".png")).string()});
    }
    GameRun run = RunGame(folder, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

class GameGoldenTest : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(GameGoldenTest, HomeAnswerRowAndOopsMatchTheirGoldens) {
    const std::string device = GetParam();
    TempFolder folder;
    Capture(folder, {"--headless", "--device", device, "--scene", "Home", "--seed", "1", "--seconds", "1.1"},
            kHomeShots);
    Capture(folder,
            {"--headless", "--device", device, "--scene", "Home", "--autoplay", "--wrong-rate", "1", "--hint-rate",
             "0", "--seed", "1", "--levels", "1", "--seconds", "8"},
            kPlayShots);
    if (HasFatalFailure())
        return;

    fs::create_directories(kOutDir);
    std::vector<Shot> shots(std::begin(kHomeShots), std::end(kHomeShots));
    shots.insert(shots.end(), std::begin(kPlayShots), std::end(kPlayShots));
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        std::string error;
        std::optional<tarn::Image> full =
            tarn::Image::Load((folder / (std::string(shot.name) + ".png")).string(), &error);
        ASSERT_TRUE(full.has_value()) << error;
        const std::string file = std::string(shot.name) + "_" + device + ".png";
        const std::string actual = (kOutDir / file).string();
        ASSERT_TRUE(tarn::test::Downscaled(*full, kReduction).SavePng(actual, &error)) << error;
        tarn::test::GoldenTolerance tolerance;
        tolerance.maxMismatchShare = 0.002;
        tarn::test::GoldenResult result =
            tarn::test::CompareWithGolden(actual, (kGoldenDir / file).string(), tolerance);
        EXPECT_TRUE(result.passed) << result.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, GameGoldenTest, ::testing::Values("phone", "tablet", "phone_tall"));
