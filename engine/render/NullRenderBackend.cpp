/*
 * Answers the size questions of the render backend without drawing. Text widths and heights come
 * from the shared font metrics at a whole-number size, and a texture is opened only far enough to
 * learn its dimensions. Nothing is kept per texture, so loading comes down to a success flag and a
 * size.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/render/FontMetrics.h"

namespace tarn {

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    // The bytes are widened before shifting, as a top byte of 0x80 or more would overflow a signed
    // int. 00 00 01 00 reads as 256.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

namespace {

// Rounds to the nearest whole size and keeps it in 1..kMaxSize, so 12.5 measures as 13 and 0 as 1.
int WholeSize(const TextStyle& style) { return std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, FontMetrics::kMaxSize); }

}  // namespace

float NullRenderBackend::MeasureLine(std::string_view line, const TextStyle& style) {
    return FontMetrics::Shared().LineWidth(line, WholeSize(style), style.bold);
}

float NullRenderBackend::LineHeight(const TextStyle& style) {
    return FontMetrics::Shared().LineHeight(WholeSize(style), style.bold);
}

bool NullRenderBackend::LoadTextureFile(const std::string& path, PixelSize rasterSize, int, PixelSize& size,
                                        std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "no such file or not readable";
        return false;
    }
    // Signature, then the IHDR chunk: length, type, width, height.
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The buffer starts zeroed, so a file shorter than the signature compares as not a PNG and
    // takes the fallback size.
    if (std::memcmp(header, kPngSignature, 8) != 0) {
        size = rasterSize.IsEmpty() ? kFallbackSize : rasterSize;
        return true;
    }
    std::uint32_t width = BigEndian32(header + 16), height = BigEndian32(header + 20);
    // A file that has the signature must also supply all 24 bytes. The upper limit keeps both
    // sides within int for the casts below.
    if (file.gcount() < 24 || std::memcmp(header + 12, "IHDR", 4) != 0 || width == 0 || height == 0 ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        error = "broken PNG header";
        return false;
    }
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

}  // namespace tarn
