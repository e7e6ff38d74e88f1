#pragma once

#include <string>

#include "engine/render/Image.h"

namespace tarn::test {

struct GoldenTolerance {
    // Mean absolute difference over every channel of every pixel, 0..255.
    double maxMeanDifference = 1.0;
    // Share of pixels allowed to mismatch, a mismatch being a channel off by more than
    // pixelThreshold.
    double maxMismatchShare = 0.001;
    int pixelThreshold = 16;
};

struct GoldenResult {
    bool passed = false;
    // TARN_UPDATE_GOLDEN=1 was set and the golden was written from the actual picture.
    bool updated = false;
    double meanDifference = 0;
    double mismatchShare = 0;
    std::string message;

    explicit operator bool() const { return passed; }
};

// A picture `factor` times smaller in each direction, each pixel the mean of the block it covers;
// keeps goldens of full-screen captures small while a moved or missing element still shows.
Image Downscaled(const Image& image, int factor);

GoldenResult CompareImages(const Image& actual, const Image& golden, const GoldenTolerance& tolerance = {});

// Compares two PNG files. When they differ beyond the tolerance a picture of the mismatching
// pixels is written beside the actual one (NAME.diff.png) and named in the message.
// With TARN_UPDATE_GOLDEN=1 in the environment the golden is replaced by the actual picture.
GoldenResult CompareWithGolden(const std::string& actualPng, const std::string& goldenPng,
                               const GoldenTolerance& tolerance = {});

}  // namespace tarn::test
