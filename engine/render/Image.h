#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace tarn {

// A picture in memory, 8-bit RGBA in byte order R, G, B, A whatever the machine, rows top down.
// Used for captured frames and for comparing them.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    PixelSize Size() const { return {_width, _height}; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }

    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 color);
    std::uint8_t* Data() { return _pixels.data(); }
    const std::uint8_t* Data() const { return _pixels.data(); }
    int Pitch() const { return _width * 4; }

    // Any format SDL2_image reads; nothing and a message naming the file when it cannot.
    static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace tarn
