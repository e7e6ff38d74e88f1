#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/FontMetrics.h"
#include "tests/support/TempFolder.h"

using namespace tarn;

// The game carries its fonts so that text looks and fits the same on every machine (a browser
// has no system fonts at all); the system's are only a fallback.
TEST(FontMetricsTest, TheShippedFontsComeBeforeTheSystemsAndAMissingOneFallsBack) {
    tarn::testing::TempFolder folder;
    std::filesystem::copy_file(FontMetrics::DefaultFontPath(false), folder.Path() / "DejaVuSans.ttf");
    const std::string systemBold = FontMetrics::DefaultFontPath(true);

    FontMetrics::UseFontFolder(folder.Path().string());
    EXPECT_EQ(FontMetrics::DefaultFontPath(false), (folder.Path() / "DejaVuSans.ttf").string());
    EXPECT_EQ(FontMetrics::DefaultFontPath(true), systemBold) << "no bold font shipped in the folder";
    FontMetrics::UseFontFolder("");
    EXPECT_NE(FontMetrics::DefaultFontPath(false), (folder.Path() / "DejaVuSans.ttf").string());
}
