#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"

namespace tarn {

// Frame coordinates: logical pixels, origin at the top left, y growing downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return !IsEmpty() && !o.IsEmpty() && x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    // An empty result keeps a zero size rather than a negative one, so it stays empty when
    // intersected again.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
        float right = std::min(a.xMax(), b.xMax()), bottom = std::min(a.yMax(), b.yMax());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
};

struct PixelSize {
    int width = 0, height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// A texture loaded through a backend. The default handle is invalid; so is the one returned
// for a file that could not be loaded. Drawing with an invalid handle draws nothing.
struct TextureHandle {
    int id = 0;
    constexpr bool IsValid() const { return id > 0; }
    constexpr bool operator==(const TextureHandle&) const = default;
};

// Texture coordinates run from 0 to 1 across the texture, v = 0 at its top row.
struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::White();
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 14;
    Color color = Color::Black();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool bold = false;
    // Breaks lines at spaces to fit the rectangle's width; a word wider than that stays whole.
    bool wrap = false;
    float lineSpacing = 1;
};

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// Float channels are clamped to 0..1 and rounded to the nearest byte.
constexpr Rgba8 ToRgba8(Color c) {
    auto byte = [](float v) {
        float clamped = v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
        return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace tarn
