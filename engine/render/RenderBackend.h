#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

// Corners in frame pixels, in the order top left, top right, bottom right, bottom left of the
// picture, so a rotated or mirrored sprite is four moved corners.
using Quad = std::array<Vector2, 4>;

struct RenderStats {
    int quads = 0;
    int rects = 0;
    int triangleLists = 0;
    int triangles = 0;
    int texts = 0;
    int textLines = 0;
    int clips = 0;
    // Draws skipped because they fell wholly outside the clip rectangle.
    int culled = 0;
};

// The draw commands a frame is drawn through. Coordinates are logical frame pixels (origin top
// left, y down); a backend maps them onto its target. Between BeginFrame and EndFrame only.
//
// The shared behaviour lives here, so every backend agrees on it: the clip stack (a pushed
// rectangle is intersected with the current one), culling of draws outside the clip, text
// layout (lines, wrapping, alignment), command counts, and the texture cache (one load per path,
// and per raster size for SVG; a file that fails is logged once and stays an invalid handle).
//
// The cache keeps its pictures within a memory budget: at the end of each frame the textures
// drawn least recently are unloaded, never one drawn in that frame, until the rest fit. Handles
// stay valid: drawing with an unloaded texture loads it again.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    void BeginFrame(int width, int height, Color clear);
    void EndFrame();
    bool InFrame() const { return _inFrame; }
    Vector2 FrameSize() const { return {_frameRect.width, _frameRect.height}; }

    void DrawQuad(const Quad& corners, Color color);
    // uv is the sub-rectangle of the texture (0..1, v down) spread over the quad; the texture's
    // colours are multiplied by tint.
    void DrawQuad(const Quad& corners, TextureHandle texture, const Rect& uv, Color tint);
    void DrawRect(const Rect& rect, Color color);
    // A triangle list; with no indices the vertices are taken three at a time.
    void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices = {});
    void DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices = {});

    void DrawText(std::string_view text, const TextStyle& style, const Rect& rect);
    void DrawText(std::string_view text, float fontSize, Color color, const Rect& rect,
                  HorizontalAlign horizontal = HorizontalAlign::Left, VerticalAlign vertical = VerticalAlign::Top) {
        TextStyle style;
        style.fontSize = fontSize;
        style.color = color;
        style.horizontal = horizontal;
        style.vertical = vertical;
        DrawText(text, style, rect);
    }
    // The size of the laid-out block; wrapWidth applies only when style.wrap is set.
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0);

    void PushClip(const Rect& rect);
    void PopClip();
    Rect CurrentClip() const { return _clips.empty() ? _frameRect : _clips.back(); }
    int ClipDepth() const { return static_cast<int>(_clips.size()); }

    // rasterSize is the pixel size an SVG is drawn at (zero: its own size); other formats
    // ignore it.
    TextureHandle LoadTexture(const std::string& path, PixelSize rasterSize = {});
    PixelSize TextureSize(TextureHandle texture) const;
    // The file changed on disk: its textures are read again when next drawn.
    void ReloadTextureFile(const std::string& path);
    // How many times a file was actually read, cache hits not counted.
    int TextureFileLoads() const { return _textureFileLoads; }
    // A texture made in memory rather than read from a file, one per key: a later call with the
    // same key gives the same handle without calling `make`, which runs again only to reload the
    // texture after the budget unloaded it.
    template <class Make>
    TextureHandle MadeTexture(std::string_view key, Make&& make) {
        if (const TextureHandle* made = FindMadeTexture(key)) return *made;
        return AddMadeTexture(std::string(key), std::function<Image()>(std::forward<Make>(make)));
    }

    // Bytes of pixels the loaded textures may hold before the least recently drawn are unloaded.
    void SetTextureBudget(std::size_t bytes) { _textureBudget = bytes; }
    std::size_t TextureBudget() const { return _textureBudget; }
    std::size_t LoadedTextureBytes() const { return _loadedTextureBytes; }
    int LoadedTextureCount() const;
    static constexpr std::size_t kDefaultTextureBudget = std::size_t{32} << 20;

    // Target pixels per frame pixel, so pictures made in memory can be made sharp at the size drawn.
    virtual float TargetScale() const { return 1; }

    // Counts of the current frame (or the last one, after EndFrame) and since creation.
    const RenderStats& FrameStats() const { return _frameStats; }
    const RenderStats& TotalStats() const { return _totalStats; }
    int FramesDrawn() const { return _framesDrawn; }

    static Quad QuadFromRect(const Rect& rect) {
        return {Vector2{rect.x, rect.y}, Vector2{rect.xMax(), rect.y}, Vector2{rect.xMax(), rect.yMax()},
                Vector2{rect.x, rect.yMax()}};
    }

protected:
    RenderBackend() = default;

    virtual void OnBeginFrame(int width, int height, Color clear) = 0;
    virtual void OnEndFrame() = 0;
    // texture is invalid for plain colour triangles.
    virtual void SubmitTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) = 0;
    virtual void SubmitRect(const Rect& rect, Color color) = 0;
    virtual void SubmitTextLine(std::string_view line, const TextStyle& style, Vector2 topLeft) = 0;
    virtual float MeasureLine(std::string_view line, const TextStyle& style) = 0;
    virtual float LineHeight(const TextStyle& style) = 0;
    // The effective clip rectangle, already intersected with the frame.
    virtual void ApplyClip(const Rect& clip) = 0;
    // Reads the file and keeps it under id; on failure says why in error.
    virtual bool LoadTextureFile(const std::string& path, PixelSize rasterSize, int id, PixelSize& size,
                                 std::string& error) = 0;
    // Keeps the pixels under id.
    virtual bool LoadTextureImage(const Image& image, int id, std::string& error) = 0;
    // Frees what id holds; it is loaded again (same id) before it is next drawn.
    virtual void UnloadTexture(int id) = 0;

private:
    std::vector<std::string_view> LayoutLines(std::string_view text, const TextStyle& style, float width);
    struct TextureSlot {
        std::string path;  // empty for a made texture
        PixelSize rasterSize;
        std::function<Image()> make;
        PixelSize size;
        std::size_t bytes = 0;
        std::uint64_t lastDrawnFrame = 0;
        bool loaded = false;
        bool failed = false;
    };

    bool Culled(std::span<const Vertex> vertices);
    void DrawTrianglesChecked(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices);
    const TextureHandle* FindMadeTexture(std::string_view key) const;
    TextureHandle AddMadeTexture(std::string key, std::function<Image()> make);
    // Adds a slot and loads its pixels; an empty handle (and `failure` + the reason logged) when they cannot be.
    TextureHandle AddSlot(TextureSlot slot, const std::string& failure);
    bool LoadSlot(int id, std::string& error);
    // Loads an unloaded texture again and notes it as drawn in this frame; false if it cannot be drawn.
    bool UseTexture(TextureHandle texture);
    void KeepTexturesInBudget();

    bool _inFrame = false;
    Rect _frameRect;
    std::vector<Rect> _clips;
    RenderStats _frameStats;
    RenderStats _totalStats;
    int _framesDrawn = 0;
    std::unordered_map<std::string, TextureHandle> _textureCache;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, TextureHandle, KeyHash, std::equal_to<>> _madeTextures;
    std::vector<TextureSlot> _textures;  // by id - 1
    std::uint64_t _frameSerial = 0;
    std::size_t _textureBudget = kDefaultTextureBudget;
    std::size_t _loadedTextureBytes = 0;
    int _textureFileLoads = 0;
};

}  // namespace tarn
