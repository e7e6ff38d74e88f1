/*
 * Compares a rendered picture with a stored one and explains any difference in a message.
 * CompareWithGolden loads the actual file first, then either writes it over the golden when an
 * update is requested or loads the golden and passes both to CompareImages. That comparison
 * measures the mean channel difference and the share of mismatching pixels, and both must stay
 * within tolerance. If it fails on pictures of equal size, a picture of the differences is saved
 * beside the actual one.
 */
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarn::test {

namespace {

// Only the exact value "1" counts; an unset variable, "0" or "true" leaves the goldens alone.
bool UpdateRequested() {
    const char* value = std::getenv("TARN_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

std::string SizeText(const Image& image) { return std::to_string(image.Width()) + "x" + std::to_string(image.Height()); }

// Both pictures must have the same size, since golden is read at actual's coordinates.
Image DiffPicture(const Image& actual, const Image& golden, int threshold) {
    Image diff(actual.Width(), actual.Height());
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            Rgba8 a = actual.At(x, y), g = golden.At(x, y);
            int worst = std::max({std::abs(a.r - g.r), std::abs(a.g - g.g), std::abs(a.b - g.b), std::abs(a.a - g.a)});
            // Matching pixels become a pale grey between 160 (black) and 223 (white, 765 / 12 = 63
            // added), so the outline stays visible behind the red.
            auto faint = static_cast<std::uint8_t>((a.r + a.g + a.b) / 12 + 160);
            diff.Set(x, y, worst > threshold ? Rgba8{255, 0, 0, 255} : Rgba8{faint, faint, faint, 255});
        }
    }
    return diff;
}

}  // namespace

Image Downscaled(const Image& image, int factor) {
    if (factor <= 1) return image;
    // Integer division drops columns and rows that do not fill a block: at factor 2 a width of
    // 1921 gives 960, and the last column is never read.
    Image small(image.Width() / factor, image.Height() / factor);
    const int block = factor * factor;
    for (int y = 0; y < small.Height(); ++y) {
        for (int x = 0; x < small.Width(); ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    Rgba8 c = image.At(x * factor + dx, y * factor + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            }
            // The mean is cut, not rounded: values 255, 255, 255 and 254 sum to 1019, and 1019 / 4
            // gives 254.
            small.Set(x, y, {static_cast<std::uint8_t>(sum[0] / block), static_cast<std::uint8_t>(sum[1] / block),
                             static_cast<std::uint8_t>(sum[2] / block), static_cast<std::uint8_t>(sum[3] / block)});
        }
    }
    return small;
}

GoldenResult CompareImages(const Image& actual, const Image& golden, const GoldenTolerance& tolerance) {
    GoldenResult result;
    if (actual.Size() != golden.Size()) {
        result.message = "size differs: actual " + SizeText(actual) + ", golden " + SizeText(golden);
        return result;
    }
    // Two empty pictures match; returning here also avoids dividing by zero pixels below.
    if (actual.IsEmpty()) {
        result.passed = true;
        return result;
    }
    std::uint64_t total = 0, mismatches = 0;
    // The box around the mismatching pixels, to say where a picture went wrong.
    int left = actual.Width(), top = actual.Height(), right = -1, bottom = -1;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            Rgba8 a = actual.At(x, y), g = golden.At(x, y);
            int d[4] = {std::abs(a.r - g.r), std::abs(a.g - g.g), std::abs(a.b - g.b), std::abs(a.a - g.a)};
            total += d[0] + d[1] + d[2] + d[3];
            // The worst single channel decides, and a difference equal to the threshold still
            // matches: at 16, a channel off by 16 passes and 17 does not.
            if (std::max({d[0], d[1], d[2], d[3]}) > tolerance.pixelThreshold) {
                ++mismatches;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
    }
    double pixels = static_cast<double>(actual.Width()) * actual.Height();
    result.meanDifference = total / (pixels * 4);
    result.mismatchShare = mismatches / pixels;
    // The two limits catch different faults. In a 10x10 picture, one channel of one pixel off by
    // 40 gives a mean of only 40 / 400 = 0.1, but a share of 0.01, which exceeds the default
    // 0.001.
    result.passed = result.meanDifference <= tolerance.maxMeanDifference &&
                    result.mismatchShare <= tolerance.maxMismatchShare;
    std::ostringstream text;
    text << "mean difference " << result.meanDifference << " (at most " << tolerance.maxMeanDifference
         << "), mismatching pixels " << result.mismatchShare * 100 << "% (at most "
         << tolerance.maxMismatchShare * 100 << "%)";
    if (mismatches > 0) {
        text << ", " << mismatches << " mismatching in x " << left << ".." << right << ", y " << top << ".." << bottom
             << " (from the top left)";
    }
    result.message = text.str();
    return result;
}

GoldenResult CompareWithGolden(const std::string& actualPng, const std::string& goldenPng,
                               const GoldenTolerance& tolerance) {
    GoldenResult result;
    std::string error;
    // Loaded before the update branch, so an unreadable picture is reported and never copied over
    // the golden.
    std::optional<Image> actual = Image::Load(actualPng, &error);
    if (!actual) {
        result.message = error;
        return result;
    }
    if (UpdateRequested()) {
        std::error_code failure;
        std::filesystem::path target(goldenPng);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), failure);
        // This call resets the error code, so a folder that could not be created shows up as the
        // copy failing. The error code form reports through the result instead of throwing.
        std::filesystem::copy_file(actualPng, goldenPng, std::filesystem::copy_options::overwrite_existing, failure);
        if (failure) {
            result.message = "cannot write golden '" + goldenPng + "': " + failure.message();
            return result;
        }
        // An update passes without a comparison, so the difference figures stay 0.
        result.passed = result.updated = true;
        result.message = "golden '" + goldenPng + "' written";
        return result;
    }
    std::optional<Image> golden = Image::Load(goldenPng, &error);
    if (!golden) {
        result.message = error + " (run with TARN_UPDATE_GOLDEN=1 to write it)";
        return result;
    }
    result = CompareImages(*actual, *golden, tolerance);
    result.message = "'" + actualPng + "' against '" + goldenPng + "': " + result.message;
    // The size check protects DiffPicture. A failure on the mean alone can give a picture without
    // red: every channel off by 5 exceeds a mean of 1 but stays under the pixel threshold.
    if (!result.passed && actual->Size() == golden->Size()) {
        // Only the last extension is replaced, so shot.png becomes shot.diff.png; the message
        // names the file only if saving worked.
        std::string diffPath = std::filesystem::path(actualPng).replace_extension(".diff.png").string();
        if (DiffPicture(*actual, *golden, tolerance.pixelThreshold).SavePng(diffPath)) {
            result.message += "; mismatches in red: " + diffPath;
        }
    }
    return result;
}

}  // namespace tarn::test
