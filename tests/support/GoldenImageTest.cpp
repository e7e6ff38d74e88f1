/*
 * Exercises CompareWithGolden on small images written to a scratch folder, checking the measured
 * differences, the failure messages and the update mode. Each test saves its images as PNG files
 * first, because the comparison takes paths. The fixture keeps TARN_UPDATE_GOLDEN unset around
 * each test, since that variable switches CompareWithGolden from comparing to writing the golden.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GoldenImage.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// Returns the path even when saving fails, as EXPECT_TRUE only records the failure; ASSERT_TRUE
// cannot be used in a function that returns a value.
std::string Save(const TempDir& dir, const std::string& name, const Image& image) {
    std::string path = dir.File(name);
    EXPECT_TRUE(image.SavePng(path));
    return path;
}

class GoldenImageTest : public ::testing::Test {
protected:
    // A value inherited from the shell would turn the comparisons that must fail into updates.
    void SetUp() override { unsetenv("TARN_UPDATE_GOLDEN"); }
    void TearDown() override { unsetenv("TARN_UPDATE_GOLDEN"); }
    TempDir dir;
};

}  // namespace

TEST_F(GoldenImageTest, MeasuresTheDifferenceAgainstTheTolerance) {
    Image golden(10, 10, {10, 20, 30, 255});
    std::string goldenPath = Save(dir, "golden.png", golden);

    GoldenResult same = CompareWithGolden(Save(dir, "same.png", golden), goldenPath);
    EXPECT_TRUE(same.passed) << same.message;
    EXPECT_EQ(same.meanDifference, 0);
    EXPECT_EQ(same.mismatchShare, 0);

    Image onePixel = golden;
    onePixel.Set(3, 4, {210, 20, 30, 255});  // one channel off by 200
    std::string actualPath = Save(dir, "actual.png", onePixel);
    GoldenResult strict = CompareWithGolden(actualPath, goldenPath);
    EXPECT_FALSE(strict.passed);
    EXPECT_DOUBLE_EQ(strict.mismatchShare, 0.01);
    // 10 x 10 pixels of 4 channels give 400 values, so one channel off by 200 averages 0.5, while
    // 1 pixel of 100 is a share of 0.01.
    EXPECT_DOUBLE_EQ(strict.meanDifference, 200.0 / 400);
    EXPECT_NE(strict.message.find("actual.diff.png"), std::string::npos) << strict.message;
    std::optional<Image> diff = Image::Load(dir.File("actual.diff.png"));
    // Stops the test here, since the next lines dereference diff.
    ASSERT_TRUE(diff.has_value());
    EXPECT_EQ(diff->At(3, 4), (Rgba8{255, 0, 0, 255}));
    EXPECT_NE(diff->At(0, 0), (Rgba8{255, 0, 0, 255}));

    GoldenResult lenient = CompareWithGolden(actualPath, goldenPath, {1.0, 0.02, 16});
    EXPECT_TRUE(lenient.passed) << lenient.message;

    Image slightlyOff(10, 10, {12, 22, 32, 255});
    GoldenResult noise = CompareWithGolden(Save(dir, "noise.png", slightlyOff), goldenPath, {1.0, 0.0, 16});
    EXPECT_FALSE(noise.passed) << "no single pixel mismatches, but the mean is over";
    // Three channels off by 2 and an equal alpha average 6 / 4 = 1.5, above the 1.0 allowed.
    EXPECT_DOUBLE_EQ(noise.meanDifference, 1.5);
    EXPECT_EQ(noise.mismatchShare, 0);
}

TEST_F(GoldenImageTest, SizeMismatchAndMissingFilesFailWithAReason) {
    std::string goldenPath = Save(dir, "golden.png", Image(10, 10));
    GoldenResult size = CompareWithGolden(Save(dir, "wide.png", Image(12, 10)), goldenPath);
    EXPECT_FALSE(size.passed);
    EXPECT_NE(size.message.find("12x10"), std::string::npos) << size.message;

    // The golden serves as the actual image, so the golden path is the only one missing.
    GoldenResult noGolden = CompareWithGolden(goldenPath, dir.File("absent.png"));
    EXPECT_FALSE(noGolden.passed);
    EXPECT_NE(noGolden.message.find("TARN_UPDATE_GOLDEN"), std::string::npos) << noGolden.message;

    GoldenResult noActual = CompareWithGolden(dir.File("never-drawn.png"), goldenPath);
    EXPECT_FALSE(noActual.passed);
    EXPECT_NE(noActual.message.find("never-drawn.png"), std::string::npos) << noActual.message;
}

TEST_F(GoldenImageTest, UpdateModeWritesTheGolden) {
    Image actual(6, 4, {1, 2, 3, 255});
    std::string actualPath = Save(dir, "actual.png", actual);
    // Nothing here creates goldens/sub, so the update has to.
    std::string goldenPath = dir.File("goldens/sub/golden.png");
    setenv("TARN_UPDATE_GOLDEN", "1", 1);
    GoldenResult result = CompareWithGolden(actualPath, goldenPath);
    EXPECT_TRUE(result.passed);
    EXPECT_TRUE(result.updated);
    // Still set, the variable would make the second call update again instead of comparing.
    unsetenv("TARN_UPDATE_GOLDEN");
    GoldenResult after = CompareWithGolden(actualPath, goldenPath);
    EXPECT_TRUE(after.passed) << after.message;
    EXPECT_FALSE(after.updated);
}
