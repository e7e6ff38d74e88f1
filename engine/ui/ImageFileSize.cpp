/*
 * Works out a picture file's native pixel size and refuses files that could not be drawn whole.
 * ReadImageFileSize takes the size from ReadDeclaredSize and then holds it to the side limit.
 * ReadDeclaredSize tells the format by content, not by file name: a PNG signature leads to a
 * header check and a full decode, while other text containing an svg tag goes to SvgSize. Failures
 * come back as an empty optional with the reason in `error`.
 */
#include "engine/ui/ImageFileSize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

#include "engine/render/Image.h"

namespace tarn {

namespace {

// PNG stores its integers most significant byte first: 00 00 01 00 gives 256. Each shifted byte is
// widened first, since shifting a promoted int by 24 could reach the sign bit.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A length attribute in pixels: "256", "256px", "256.5"; other units tell nothing.
std::optional<float> PixelLength(const std::string& tag, const char* attribute) {
    // Built once: every picture content names is read when the content loads.
    auto pattern = [](const char* name) {
        // The leading whitespace keeps "stroke-width" from matching "width", and the closing quote
        // right after the number or px makes "100%" and "10mm" fail.
        return std::regex(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    };
    static const std::regex width = pattern("width"), height = pattern("height");
    const std::regex& found = std::string_view(attribute) == "width" ? width : height;
    std::smatch match;
    if (!std::regex_search(tag, match, found)) return std::nullopt;
    float value = std::strtof(match[1].str().c_str(), nullptr);
    // A zero length counts as absent, which sends SvgSize on to the viewBox.
    if (!(value > 0)) return std::nullopt;
    return value;
}

std::optional<PixelSize> SvgSize(const std::string& text, std::string& error) {
    std::size_t open = text.find("<svg");
    std::size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) {
        error = "no <svg> element";
        return std::nullopt;
    }
    std::string tag = text.substr(open, close - open);
    std::optional<float> width = PixelLength(tag, "width"), height = PixelLength(tag, "height");
    // Both lengths are needed; with one missing, the viewBox replaces both. A tag with width="64"
    // and viewBox="0 0 24 12" gives 24 x 12.
    if (!width || !height) {
        static const std::regex viewBox("\\sviewBox\\s*=\\s*[\"']\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)\\s*[\"']");
        std::smatch match;
        if (!std::regex_search(tag, match, viewBox)) {
            error = "the SVG has no width and height or viewBox";
            return std::nullopt;
        }
        width = std::strtof(match[1].str().c_str(), nullptr);
        height = std::strtof(match[2].str().c_str(), nullptr);
    }
    if (!(*width > 0) || !(*height > 0)) {
        error = "the SVG has a zero size";
        return std::nullopt;
    }
    // A file cut short still parses as far as it goes and would draw half a picture.
    std::size_t end = text.find_last_not_of(" \t\r\n");
    // An svg tag closed by "/>" needs no closing tag, but only when nothing except blanks follows
    // it.
    bool selfClosed = text[close - 1] == '/' && end == close;
    // The six characters of the closing tag start at end - 5, so a smaller `end` is ruled out
    // before the subtraction can wrap.
    if (!selfClosed && (end < 5 || text.compare(end - 5, 6, "</svg>") != 0)) {
        error = "the SVG is cut short (it does not end with </svg>)";
        return std::nullopt;
    }
    // The cap keeps the rounded value within int; a side that large then fails the limit in
    // ReadImageFileSize.
    return PixelSize{static_cast<int>(std::lround(std::min(*width, 1e9f))),
                     static_cast<int>(std::lround(std::min(*height, 1e9f)))};
}

std::optional<PixelSize> ReadDeclaredSize(const std::string& file, std::string& error);

}  // namespace

std::optional<PixelSize> ReadImageFileSize(const std::string& file, std::string& error) {
    std::optional<PixelSize> size = ReadDeclaredSize(file, error);
    if (size && (size->width > kMaxPictureSide || size->height > kMaxPictureSide)) {
        error = "the picture declares " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels; at most " + std::to_string(kMaxPictureSide) + " on a side";
        return std::nullopt;
    }
    return size;
}

namespace {

std::optional<PixelSize> ReadDeclaredSize(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no such file or not readable";
        return std::nullopt;
    }
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    std::streamsize got = in.gcount();
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 8 && std::memcmp(header, kPngSignature, 8) == 0) {
        std::uint32_t width = BigEndian32(header + 16), height = BigEndian32(header + 20);
        // A short read leaves zeros in the rest of the header, so the sizes above can be computed
        // before `got` is checked. The upper bound keeps both sides within a signed 32-bit int.
        if (got < 24 || std::memcmp(header + 12, "IHDR", 4) != 0 || width == 0 || height == 0 ||
            width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
            error = "broken PNG header";
            return std::nullopt;
        }
        // The whole file is decoded once, so a file cut short is found before it is drawn.
        std::optional<Image> decoded = Image::Load(file, &error);
        if (!decoded)
            return std::nullopt;
        return decoded->Size();
    }
    // A file shorter than the header leaves the stream in a failed state, and seekg would do
    // nothing until that is cleared.
    in.clear();
    in.seekg(0);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (text.find("<svg") != std::string::npos) return SvgSize(text, error);
    error = "not a PNG or SVG picture";
    return std::nullopt;
}

}  // namespace

}  // namespace tarn
