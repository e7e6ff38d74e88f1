/*
 * Keeps pixels in one tightly packed byte vector and moves them between that vector and SDL
 * surfaces for files. Loading turns whatever the file holds into RGBA bytes and copies it row by
 * row into a new image; saving wraps the existing bytes in a temporary surface without copying
 * them. Both report failure through the return value and fill the error string only when the
 * caller passes one.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/Assert.h"

namespace tarn {

// Negative sizes become zero, so a bad size gives an empty image with no bytes.
Image::Image(int width, int height, Rgba8 fill) : _width(std::max(0, width)), _height(std::max(0, height)) {
    _pixels.resize(static_cast<std::size_t>(_width) * _height * 4);
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = fill.r;
        _pixels[i + 1] = fill.g;
        _pixels[i + 2] = fill.b;
        _pixels[i + 3] = fill.a;
    }
}

Rgba8 Image::At(int x, int y) const {
    TARN_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "pixel outside the image");
    // The index is widened before multiplying so a large image cannot overflow int. At width 10,
    // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 color) {
    TARN_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "pixel outside the image");
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::optional<Image> Image::Load(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        if (error) *error = "cannot read image '" + path + "': " + IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 names a byte order rather than a packed integer layout, so the bytes come out R, G,
    // B, A on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        if (error) *error = "cannot convert image '" + path + "': " + SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may include padding, while the
        // image's rows are exactly width * 4 bytes.
        std::memcpy(image.Data() + static_cast<std::size_t>(y) * image.Pitch(),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    image.Pitch());
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    if (IsEmpty()) {
        if (error) *error = "cannot write '" + path + "': the image is empty";
        return false;
    }
    // The surface borrows the image's pixels, so freeing it below leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(Data()), _width, _height, 32,
                                                              Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        if (error) *error = "cannot write '" + path + "': " + SDL_GetError();
        return false;
    }
    int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        if (error) *error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace tarn
