#pragma once

#include <optional>
#include <string>

#include "engine/render/RenderTypes.h"

namespace tarn {

// The native pixel size of a picture file without drawing it: a PNG's header, an SVG's width and
// height (in px or plain numbers) or else its viewBox, any other format by decoding it. Nothing,
// and the reason in `error`, when the file is missing or tells no size.
std::optional<PixelSize> ReadImageFileSize(const std::string& file, std::string& error);

}  // namespace tarn
