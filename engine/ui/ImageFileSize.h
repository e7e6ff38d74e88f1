#pragma once

#include <optional>
#include <string>

#include "engine/render/RenderTypes.h"

namespace tarn {

// Pictures are PNG or SVG files of at most this many pixels on a side.
constexpr int kMaxPictureSide = 4096;

// The native pixel size of a picture file, read the way the game reads it before drawing: a PNG
// is decoded whole, an SVG gives its width and height (in px or plain numbers) or else its viewBox
// and must end with its closing tag. Nothing, and the reason in `error`, when the file is missing,
// empty, cut short, not a PNG or SVG, tells no size or declares more than kMaxPictureSide.
std::optional<PixelSize> ReadImageFileSize(const std::string& file, std::string& error);

}  // namespace tarn
