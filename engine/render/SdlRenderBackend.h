#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace tarn {

class SdlFrameCommands;

// When a frame's draws become pixels.
enum class Rasterizing {
    // At EndFrame, the whole frame.
    EveryFrame,
    // When the frame is read (ReadFrame, CapturePng): frames nobody reads cost no pixels.
    WhenRead,
    // At EndFrame, into a picture kept between frames, only where the frame differs from the one
    // before; the picture is then copied to the target if anything changed (FrameChanged).
    ChangedAreas,
};

// Draws through an SDL_Renderer: a window's (see Window), or its own software renderer over an
// offscreen surface, which needs no display.
//
// Logical pixels are mapped by our own letterbox transform, not SDL_RenderSetLogicalSize: each
// frame fits BeginFrame's size into the target's output size (FrameLetterbox), bars are cleared
// black and never drawn into. Doing it here keeps text crisp (it is rasterised at the target's
// pixel size) and leaves mouse coordinates untouched by SDL, so the app maps them with the same
// Letterbox.
//
// Text is DejaVu Sans through SDL2_ttf; each rendered line is cached by text, pixel size and
// weight, drawn white and tinted at draw time, so a colour change costs no new rendering.
//
// Draws are kept as the frame's commands (SdlFrameCommands) and rasterised as SetRasterizing says.
class SdlRenderBackend : public RenderBackend {
public:
    // Over a renderer owned by someone else (a Window); it must outlive this backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    // A software renderer over a surface of that size; nothing and a logged error if SDL cannot.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
    ~SdlRenderBackend() override;

    static std::string DefaultFontPath(bool bold);
    // Takes effect for the next text drawn; the rendered-text cache is dropped.
    void SetFontPaths(std::string regular, std::string bold);

    // Takes effect from the next frame on; a renderer that cannot draw into a texture keeps
    // rasterising every frame instead of ChangedAreas.
    void SetRasterizing(Rasterizing mode);
    Rasterizing rasterizing() const { return _rasterizing; }
    // Whether the last frame's pixels differ from the frame's before it (always true except with
    // ChangedAreas): a window need not be presented again when they do not.
    bool FrameChanged() const { return _frameChanged; }
    // Puts the last frame into the target if it is not there (ChangedAreas leaves an unchanged
    // frame out), for a window presented anyway, such as after it was uncovered.
    void PrepareOutput();
    // ChangedAreas: while set, frames are kept but not rasterised (FrameChanged is false); the next
    // frame rasterised, or a read, brings the picture up to date. For showing a screen at rest at
    // a lower rate.
    void SetDeferChanges(bool defer) { _deferChanges = defer; }
    // Frames whose pixels were made, whole or in part.
    int FramesRasterized() const { return _framesRasterized; }

    // The frame as drawn so far (after EndFrame and before a window's Present, for a window).
    std::optional<Image> ReadFrame();
    bool CapturePng(const std::string& path);

    const Letterbox& FrameLetterbox() const { return _letterbox; }
    PixelSize OutputSize() const;
    SDL_Renderer* Renderer() const { return _renderer; }
    int CachedTextCount() const { return static_cast<int>(_textCache.size()); }

    static constexpr std::size_t kTextCacheLimit = 512;
    static constexpr std::size_t kTextCacheBytes = std::size_t{8} << 20;
    static constexpr std::size_t kFontCacheLimit = 16;

    float TargetScale() const override { return _letterbox.scale; }

protected:
    void OnBeginFrame(int width, int height, Color clear) override;
    void OnEndFrame() override;
    void SubmitTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                         std::span<const int> indices) override;
    void SubmitRect(const Rect& rect, Color color) override;
    void SubmitTextLine(std::string_view line, const TextStyle& style, Vector2 topLeft) override;
    float MeasureLine(std::string_view line, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override;
    void ApplyClip(const Rect& clip) override;
    bool LoadTextureFile(const std::string& path, PixelSize rasterSize, int id, PixelSize& size,
                         std::string& error) override;
    bool LoadTextureImage(const Image& image, int id, std::string& error) override;
    void UnloadTexture(int id) override;

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
        std::uint64_t serial = 0;
    };
    class Textures;
    struct CachedFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastFrame = 0;
    };

    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
    int PixelFontSize(const TextStyle& style) const;
    TTF_Font* Font(int pixelSize, bool bold);
    void DropTextCache();
    void DropFonts();
    bool KeepTexture(SDL_Surface* surface, int id, std::string& error);
    void RasterizeChanges();
    void CopyCanvasToOutput();
    void TrimTextCache();

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _ownedSurface = nullptr;
    bool _ttfReady = false;
    Letterbox _letterbox;
    std::uint64_t _frameIndex = 0;
    std::vector<SDL_Texture*> _textures;
    std::vector<SDL_Vertex> _vertexScratch;
    // SDL's software rasteriser needs large textured triangles cut smaller (TriangleSplit).
    bool _softwareRasterizer = false;
    std::vector<SDL_Vertex> _splitVertices;
    std::vector<int> _splitIndices;
    std::string _fontPaths[2];
    bool _fontFailed[2] = {false, false};
    std::unordered_map<int, CachedFont> _fonts;
    std::unordered_map<std::string, CachedText> _textCache;
    std::size_t _textCacheBytes = 0;
    std::uint64_t _textSerial = 0;
    std::string _textKey;

    Rasterizing _rasterizing = Rasterizing::EveryFrame;
    std::unique_ptr<SdlFrameCommands> _frame;
    // ChangedAreas: the commands the canvas holds the pixels of.
    std::unique_ptr<SdlFrameCommands> _shown;
    SDL_Texture* _canvas = nullptr;
    PixelSize _canvasSize;
    bool _deferChanges = false;
    bool _frameRasterized = true;
    bool _frameChanged = true;
    bool _outputCurrent = true;
    int _framesRasterized = 0;
};

}  // namespace tarn
