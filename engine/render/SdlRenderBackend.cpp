/*
 * Maps draws from logical coordinates to target pixels through the letterbox fitted in
 * OnBeginFrame, and records them in _frame instead of drawing them at once. Depending on the mode,
 * the recording is rasterised when the frame ends, when somebody reads it, or only where it
 * differs from _shown, the recording that describes what _canvas holds. Fonts and rendered text
 * lines are cached and stamped with the frame that last used them, so trimming spares whatever the
 * current frame refers to. Loaded textures sit in _textures at id - 1, and commands name them by
 * id.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/SdlFrameCommands.h"
#include "engine/render/TriangleSplit.h"

namespace tarn {

namespace {

// Rounds the edges, not the sizes, so boxes that share an edge still meet: at scale 1, spans 0 to
// 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21, with no gap or overlap.
SDL_Rect TargetPixels(const Letterbox& box, const Rect& logical) {
    Rect t = box.ToTarget(logical);
    int left = static_cast<int>(std::lround(t.x)), top = static_cast<int>(std::lround(t.y));
    int right = static_cast<int>(std::lround(t.xMax())), bottom = static_cast<int>(std::lround(t.yMax()));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// SDL2_image cannot size an SVG without these (and leaks a little when it tries), so such a file
// is refused before it gets there.
bool SvgDeclaresSize(std::string_view text) {
    std::size_t start = text.find("<svg");
    if (start == std::string_view::npos) return false;
    // Only the opening tag is searched, so attributes of inner elements do not count. Without a
    // closing '>' the length is huge and substr cuts it to the rest of the text.
    std::string_view tag = text.substr(start, text.find('>', start) - start);
    bool hasWidth = tag.find("width") != std::string_view::npos, hasHeight = tag.find("height") != std::string_view::npos;
    return tag.find("viewBox") != std::string_view::npos || (hasWidth && hasHeight);
}

SDL_Color ToSdl(Color c) {
    Rgba8 b = ToRgba8(c);
    return {b.r, b.g, b.b, b.a};
}

}  // namespace

// A view of the backend's texture list for one Rasterize call. It holds a reference, so it must
// not outlive the list. Id 1 is slot 0; zero, negative and too large ids give null.
class SdlRenderBackend::Textures final : public SdlFrameCommands::TextureSource {
public:
    explicit Textures(const std::vector<SDL_Texture*>& textures) : _textures(textures) {}
    SDL_Texture* TextureFor(int id) const override {
        return id > 0 && id <= static_cast<int>(_textures.size()) ? _textures[id - 1] : nullptr;
    }

private:
    const std::vector<SDL_Texture*>& _textures;
};

// Borrows the renderer: with no owned surface, the destructor leaves it to the caller.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : SdlRenderBackend(renderer, nullptr) {}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : _renderer(renderer),
      _ownedSurface(surface),
      _frame(std::make_unique<SdlFrameCommands>()),
      _shown(std::make_unique<SdlFrameCommands>()) {
    TARN_ASSERT(renderer != nullptr, "a render backend needs a renderer");
    SDL_RendererInfo info;
    // SubmitTriangles splits textured triangles only when this is set. A failed query counts as
    // not software.
    _softwareRasterizer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Failure is not fatal: Font then returns null, so text measures as zero and is not drawn. The
    // flag also pairs this call with TTF_Quit.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::Error(std::string("SDL2_ttf failed to start, text is not drawn: ") + TTF_GetError());
    _fontPaths[0] = DefaultFontPath(false);
    _fontPaths[1] = DefaultFontPath(true);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// The renderer draws straight into the surface, so both are handed to the backend, which frees
// them together. On failure, whatever was created is released here and the caller gets null.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        Log::Error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                   " offscreen surface: " + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, surface));
}

// Order matters: destroying a renderer also destroys its textures, so the textures go first, then
// the renderer, then the surface it draws into. Fonts have to be closed before TTF_Quit.
SdlRenderBackend::~SdlRenderBackend() {
    DropTextCache();
    DropFonts();
    if (_canvas) SDL_DestroyTexture(_canvas);
    for (SDL_Texture* texture : _textures) {
        if (texture) SDL_DestroyTexture(texture);
    }
    if (_ownedSurface) {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_ownedSurface);
    }
    if (_ttfReady) TTF_Quit();
}

std::string SdlRenderBackend::DefaultFontPath(bool bold) { return FontMetrics::DefaultFontPath(bold); }

// Text cache keys hold no font path, so lines rendered with the old fonts would be found again if
// they were kept. Resetting the failure flags gives the new paths a fresh try.
void SdlRenderBackend::SetFontPaths(std::string regular, std::string bold) {
    DropTextCache();
    DropFonts();
    _fontPaths[0] = std::move(regular);
    _fontPaths[1] = std::move(bold);
    _fontFailed[0] = _fontFailed[1] = false;
}

void SdlRenderBackend::DropTextCache() {
    for (auto& [key, entry] : _textCache) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    _textCache.clear();
    _textCacheBytes = 0;
    // Kept commands point at the rendered lines: what they showed is drawn again in full.
    _frame->Clear();
    _shown->Clear();
    // The recording is now empty, so it is marked as done; otherwise PrepareOutput would try to
    // rasterise it.
    _frameRasterized = true;
}

// Falls back to whole frames when the renderer cannot draw into a texture, which the canvas needs.
// Clearing _shown makes the next comparison cover the whole target.
void SdlRenderBackend::SetRasterizing(Rasterizing mode) {
    if (mode == Rasterizing::ChangedAreas && !SDL_RenderTargetSupported(_renderer)) mode = Rasterizing::EveryFrame;
    _rasterizing = mode;
    _shown->Clear();
}

void SdlRenderBackend::DropFonts() {
    for (auto& [key, entry] : _fonts) TTF_CloseFont(entry.font);
    _fonts.clear();
}

PixelSize SdlRenderBackend::OutputSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(_renderer, &size.width, &size.height);
    return size;
}

void SdlRenderBackend::OnBeginFrame(int width, int height, Color clear) {
    // Cache entries used from here on are stamped with this number, which is how trimming tells
    // them from older ones.
    ++_frameIndex;
    // Asked for at every frame, so a resized output gets a new letterbox, and a start that differs
    // from the last one forces a full redraw.
    PixelSize output = OutputSize();
    _letterbox = Letterbox::Fit({static_cast<float>(width), static_cast<float>(height)},
                                {static_cast<float>(output.width), static_cast<float>(output.height)});
    SdlFrameCommands::Start start;
    start.outputWidth = output.width;
    start.outputHeight = output.height;
    start.content = TargetPixels(_letterbox, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    start.clear = ToSdl(clear);
    _frame->Begin(start);
    _frameRasterized = false;
}

void SdlRenderBackend::OnEndFrame() {
    switch (_rasterizing) {
        case Rasterizing::EveryFrame:
            _frame->Rasterize(_renderer, _frame->WholeTarget(), Textures(_textures));
            _frameRasterized = true;
            _frameChanged = true;
            _outputCurrent = true;
            ++_framesRasterized;
            break;
        case Rasterizing::WhenRead:
            // _frameRasterized stays false from OnBeginFrame, so PrepareOutput does the work if
            // the frame is read.
            _frameChanged = true;
            _outputCurrent = false;
            break;
        case Rasterizing::ChangedAreas:
            if (_deferChanges) {
                // _shown and the canvas are left as they were, so they still match each other.
                // PrepareOutput can catch up with this frame, or the next frame is compared
                // against the same canvas.
                _frameRasterized = false;
                _frameChanged = false;
            } else {
                RasterizeChanges();
            }
            break;
    }
    SDL_RenderFlush(_renderer);
    TrimTextCache();
    if (_fonts.size() > kFontCacheLimit) {
        std::erase_if(_fonts, [&](auto& item) {
            // A font used in this frame stays open, so the cache can remain above its limit while
            // that many sizes are in use.
            if (item.second.lastFrame >= _frameIndex) return false;
            TTF_CloseFont(item.second.font);
            return true;
        });
    }
}

void SdlRenderBackend::TrimTextCache() {
    // Strings that change every frame (timers, counters) would otherwise pile up.
    if (_textCache.size() <= kTextCacheLimit && _textCacheBytes <= kTextCacheBytes) return;
    std::erase_if(_textCache, [&](auto& item) {
        // Lines drawn in this frame are spared even above the limit, because its commands hold
        // their textures and may be rasterised later.
        if (item.second.lastFrame >= _frameIndex) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        // Must mirror the amount added in SubmitTextLine, four bytes a pixel: a 200 by 20 line
        // counts 16000.
        _textCacheBytes -= static_cast<std::size_t>(item.second.width) * item.second.height * 4;
        return true;
    });
}

// Paints the difference from _shown into the canvas, copies the canvas to the output, then swaps
// the recordings so that _shown again describes the canvas. Afterwards _frame holds an older
// recording, to be overwritten by the next OnBeginFrame.
void SdlRenderBackend::RasterizeChanges() {
    const PixelSize output{_frame->start().outputWidth, _frame->start().outputHeight};
    if (!_canvas || !(_canvasSize == output)) {
        if (_canvas) SDL_DestroyTexture(_canvas);
        // SDL refuses textures of zero size, so an empty output gets a canvas of one pixel.
        // _canvasSize keeps the real size, or the canvas would be created anew at every frame.
        _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, output.width),
                                    std::max(1, output.height));
        _canvasSize = output;
        // A new canvas has no usable contents; with _shown cleared, the difference becomes the
        // whole target.
        _shown->Clear();
        if (_canvas == nullptr) {
            Log::Warning(std::string("cannot keep the frame between frames, every frame is drawn whole: ") + SDL_GetError());
            // Later frames take the whole-frame path, so neither the attempt nor the warning is
            // repeated at each one.
            _rasterizing = Rasterizing::EveryFrame;
            _frame->Rasterize(_renderer, _frame->WholeTarget(), Textures(_textures));
            _frameRasterized = _frameChanged = _outputCurrent = true;
            ++_framesRasterized;
            return;
        }
        // The copy must replace the output's pixels, alpha included, not blend with what was
        // there.
        SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
    }
    const SDL_Rect changed = _frame->DifferenceFrom(*_shown);
    _frameChanged = changed.w > 0 && changed.h > 0;
    if (_frameChanged) {
        SDL_SetRenderTarget(_renderer, _canvas);
        _frame->Rasterize(_renderer, changed, Textures(_textures));
        // Back to the renderer's own output, which has to happen before the canvas can be copied
        // there.
        SDL_SetRenderTarget(_renderer, nullptr);
        ++_framesRasterized;
        CopyCanvasToOutput();
    } else {
        // The canvas is right, but this frame has not been copied to the output; PrepareOutput
        // does that if someone reads it.
        _outputCurrent = false;
    }
    _frameRasterized = true;
    std::swap(_frame, _shown);
}

void SdlRenderBackend::CopyCanvasToOutput() {
    // A clip still set on the output would cut the copy short.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
    _outputCurrent = true;
}

// Brings the output up to date before it is read, at most once for each frame: the flags make a
// second read free of drawing.
void SdlRenderBackend::PrepareOutput() {
    TARN_ASSERT(!InFrame(), "the frame is read before it ended");
    if (_rasterizing == Rasterizing::ChangedAreas) {
        if (!_frameRasterized) RasterizeChanges();
        // RasterizeChanges may have failed to create the canvas and drawn straight to the output,
        // in which case there is nothing to copy.
        if (!_outputCurrent && _canvas) CopyCanvasToOutput();
        return;
    }
    if (!_frameRasterized) {
        _frame->Rasterize(_renderer, _frame->WholeTarget(), Textures(_textures));
        SDL_RenderFlush(_renderer);
        _frameRasterized = true;
        ++_framesRasterized;
    }
}

void SdlRenderBackend::SubmitTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                       std::span<const int> indices) {
    // The scratch vector is reused between calls; AddTriangles copies from it, so nothing recorded
    // points into it.
    _vertexScratch.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vector2 p = _letterbox.ToTarget(vertices[i].position);
        _vertexScratch[i] = {{p.x, p.y}, ToSdl(vertices[i].color), {vertices[i].uv.x, vertices[i].uv.y}};
    }
    // Checked before the id is used as an index below.
    TARN_ASSERT(texture.id <= static_cast<int>(_textures.size()), "a texture handle from another backend");
    // The split gets the texture's longer side, which stays 0 if its slot is empty. If
    // SplitForSoftware returns false, the triangles are recorded as they came.
    if (_softwareRasterizer && texture.IsValid()) {
        int width = 0, height = 0;
        if (SDL_Texture* loaded = _textures[texture.id - 1]) SDL_QueryTexture(loaded, nullptr, nullptr, &width, &height);
        if (SplitForSoftware(_vertexScratch, indices, std::max(width, height), _splitVertices, _splitIndices)) {
            _frame->AddTriangles(texture.id, _splitVertices, _splitIndices);
            return;
        }
    }
    _frame->AddTriangles(texture.id, _vertexScratch, indices);
}

// The edges stay fractional here, unlike those of clips and text, which are rounded to whole
// pixels.
void SdlRenderBackend::SubmitRect(const Rect& rect, Color color) {
    Rect t = _letterbox.ToTarget(rect);
    _frame->AddRect(SDL_FRect{t.x, t.y, t.width, t.height}, ToSdl(color));
}

int SdlRenderBackend::PixelFontSize(const TextStyle& style) const {
    // Size 14 at scale 1.5 becomes 21 pixels. The lower limit keeps tiny text at one pixel when
    // the output is very small.
    return std::clamp(static_cast<int>(std::lround(style.fontSize * _letterbox.scale)), 1, 1024);
}

TTF_Font* SdlRenderBackend::Font(int pixelSize, bool bold) {
    if (!_ttfReady) return nullptr;
    // The lowest bit holds the weight, so sizes and weights cannot collide: 21 regular is 42 and
    // 21 bold is 43.
    int key = pixelSize * 2 + (bold ? 1 : 0);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) {
        found->second.lastFrame = _frameIndex;
        return found->second.font;
    }
    int weight = bold ? 1 : 0;
    // A font that failed is not tried again, so its error is logged once. Bold falls back to
    // regular, and the recursion ends there because regular returns null. The fallback is cached
    // only under the regular key, so no font is closed twice.
    if (_fontFailed[weight]) return bold ? Font(pixelSize, false) : nullptr;
    // At 72 dpi a point is a pixel, so the em box is pixelSize tall.
    TTF_Font* font = TTF_OpenFont(_fontPaths[weight].c_str(), pixelSize);
    if (font == nullptr) {
        _fontFailed[weight] = true;
        Log::Error("cannot open font '" + _fontPaths[weight] + "': " + TTF_GetError() +
                   (bold ? "; bold text uses the regular font" : "; text is not drawn"));
        return bold ? Font(pixelSize, false) : nullptr;
    }
    _fonts.emplace(key, CachedFont{font, _frameIndex});
    return font;
}

// Measures with the font size that will be drawn, then converts back to logical units: 150 pixels
// at scale 1.5 is 100. Because the font size is rounded to whole pixels, results can shift
// slightly with the scale.
float SdlRenderBackend::MeasureLine(std::string_view line, const TextStyle& style) {
    TTF_Font* font = Font(PixelFontSize(style), style.bold);
    if (font == nullptr || line.empty()) return 0;
    int width = 0, height = 0;
    // The view need not end in a null byte, which SDL_ttf requires, hence the copy.
    if (TTF_SizeUTF8(font, std::string(line).c_str(), &width, &height) != 0) return 0;
    return width / _letterbox.scale;
}

float SdlRenderBackend::LineHeight(const TextStyle& style) {
    TTF_Font* font = Font(PixelFontSize(style), style.bold);
    if (font == nullptr) return 0;
    return TTF_FontLineSkip(font) / _letterbox.scale;
}

// Renders each distinct line once and afterwards only records where it goes. The key is the text,
// a separator, the pixel size and the weight, such as 21b; the colour is left out because the
// white rendering is tinted when it is drawn.
void SdlRenderBackend::SubmitTextLine(std::string_view line, const TextStyle& style, Vector2 topLeft) {
    int pixelSize = PixelFontSize(style);
    TTF_Font* font = Font(pixelSize, style.bold);
    if (font == nullptr) return;
    // A reused key buffer keeps the lookups of lines drawn before free of allocations.
    _textKey.assign(line).push_back('\x1f');
    char size[16];
    const int sizeLength = std::snprintf(size, sizeof size, "%d", pixelSize);
    _textKey.append(size, static_cast<std::size_t>(std::max(0, sizeLength))).push_back(style.bold ? 'b' : 'r');
    auto found = _textCache.find(_textKey);
    if (found == _textCache.end()) {
        CachedText entry;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(line).c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) {
            Log::Warning("cannot render text '" + std::string(line) + "': " + TTF_GetError());
        } else {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
        // Frames are compared by this number and not by the texture pointer, since a freed
        // texture's address may be given to another text.
        entry.serial = ++_textSerial;
        _textCacheBytes += static_cast<std::size_t>(entry.width) * entry.height * 4;
        // A line that could not be rendered is cached as well, with no texture, so the warning
        // does not return at every frame while the entry lasts.
        found = _textCache.emplace(_textKey, entry).first;
    }
    CachedText& entry = found->second;
    // Stamped on every use, including the first, so that TrimTextCache leaves this frame's lines
    // alone.
    entry.lastFrame = _frameIndex;
    if (entry.texture == nullptr) return;
    // Whole target pixels, so the glyphs' anti-aliasing is not resampled.
    Vector2 target = _letterbox.ToTarget(topLeft);
    SDL_Rect destination{static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y)),
                         entry.width, entry.height};
    _frame->AddText(entry.texture, entry.serial, destination, ToSdl(style.color));
}

void SdlRenderBackend::ApplyClip(const Rect& clip) { _frame->SetClip(TargetPixels(_letterbox, clip)); }

// The file is read whole so that the SVG check and the decoder work on the same bytes. The size is
// set once decoding succeeds, even if the upload that follows fails.
bool SdlRenderBackend::LoadTextureFile(const std::string& path, PixelSize rasterSize, int id, PixelSize& size,
                                       std::string& error) {
    std::size_t length = 0;
    void* data = SDL_LoadFile(path.c_str(), &length);
    if (data == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_RWops* file = SDL_RWFromConstMem(data, static_cast<int>(length));
    SDL_Surface* surface = nullptr;
    if (IMG_isSVG(file) && !SvgDeclaresSize({static_cast<const char*>(data), length})) {
        error = "the SVG has no width and height or viewBox";
    } else {
        // An empty raster size means the image's own size. The 0 keeps the stream open, so it is
        // closed below on either path.
        surface = rasterSize.IsEmpty() ? IMG_Load_RW(file, 0)
                                       : IMG_LoadSizedSVG_RW(file, rasterSize.width, rasterSize.height);
        if (surface == nullptr) error = IMG_GetError();
    }
    // The stream reads from data without a copy, so it is closed before the buffer is freed.
    SDL_RWclose(file);
    SDL_free(data);
    if (surface == nullptr) return false;
    size = {surface->w, surface->h};
    const bool kept = KeepTexture(surface, id, error);
    SDL_FreeSurface(surface);
    return kept;
}

bool SdlRenderBackend::LoadTextureImage(const Image& image, int id, std::string& error) {
    // The surface wraps the image's pixels without copying them, and freeing it leaves them alone.
    // SDL wants a non-const pointer, but the upload only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.Data()), image.Width(),
                                                              image.Height(), 32, image.Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool kept = KeepTexture(surface, id, error);
    SDL_FreeSurface(surface);
    return kept;
}

// The surface remains the caller's to free, and id must be at least 1. The new texture is made
// before the old one is destroyed, so a failed reload keeps the old picture.
bool SdlRenderBackend::KeepTexture(SDL_Surface* surface, int id, std::string& error) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Slots skipped by the growth stay null: id 3 in an empty list leaves ids 1 and 2 without a
    // texture.
    if (static_cast<int>(_textures.size()) < id) _textures.resize(id, nullptr);
    if (_textures[id - 1]) SDL_DestroyTexture(_textures[id - 1]);
    _textures[id - 1] = texture;
    return true;
}

void SdlRenderBackend::UnloadTexture(int id) {
    if (id <= 0 || id > static_cast<int>(_textures.size()) || !_textures[id - 1]) return;
    SDL_DestroyTexture(_textures[id - 1]);
    // The slot is emptied, not erased, so the other ids keep their places. Draws that still name
    // this id are skipped when rasterised.
    _textures[id - 1] = nullptr;
}

std::optional<Image> SdlRenderBackend::ReadFrame() {
    PrepareOutput();
    PixelSize output = OutputSize();
    Image image(output.width, output.height);
    // The empty check comes first, so SDL is not asked to write into an image without pixels.
    if (image.IsEmpty() ||
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(), image.Pitch()) != 0) {
        Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

bool SdlRenderBackend::CapturePng(const std::string& path) {
    std::optional<Image> frame = ReadFrame();
    // ReadFrame has already logged its reason.
    if (!frame) return false;
    std::string error;
    if (!frame->SavePng(path, &error)) {
        Log::Error("capture failed: " + error);
        return false;
    }
    return true;
}

}  // namespace tarn
