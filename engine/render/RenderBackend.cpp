/*
 * Checks, counts and culls draw calls before handing what remains to the backend's Submit methods.
 * A frame opens with BeginFrame, which resets the clip stack and counters, and closes with
 * EndFrame, which adds the counters to the totals and trims texture memory. Textures live in slots
 * addressed by id - 1; a slot outlasts its pixels, so drawing with it can load them again. The
 * frame serial ties the two halves together: drawing stamps it on a texture, and trimming spares
 * textures that carry the current one.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace tarn {

namespace {

// Splits a quad along the diagonal from top left to bottom right, matching the corner order of
// Quad.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

bool IsSvgPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // Lower-casing makes "ICON.SVG" count too. The lambda takes unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// A counter added to RenderStats has to be added here as well, or the totals will leave it out.
void Add(RenderStats& total, const RenderStats& frame) {
    total.quads += frame.quads;
    total.rects += frame.rects;
    total.triangleLists += frame.triangleLists;
    total.triangles += frame.triangles;
    total.texts += frame.texts;
    total.textLines += frame.textLines;
    total.clips += frame.clips;
    total.culled += frame.culled;
}

}  // namespace

void RenderBackend::BeginFrame(int width, int height, Color clear) {
    TARN_ASSERT(!_inFrame, "BeginFrame inside a frame");
    _inFrame = true;
    _frameRect = {0, 0, static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height))};
    _clips.clear();
    _frameStats = {};
    // Advanced before anything is drawn, so textures used in this frame are stamped with a newer
    // serial than those last used in an earlier one.
    ++_frameSerial;
    OnBeginFrame(width, height, clear);
    // Comes after OnBeginFrame, so the backend starts the frame with the full frame as its clip.
    ApplyClip(_frameRect);
}

void RenderBackend::EndFrame() {
    TARN_ASSERT(_inFrame, "EndFrame outside a frame");
    TARN_ASSERT(_clips.empty(), "clip rectangles pushed in this frame were not popped");
    _clips.clear();
    OnEndFrame();
    _inFrame = false;
    ++_framesDrawn;
    Add(_totalStats, _frameStats);
    // Runs after OnEndFrame, when the backend has finished with the frame. The frame's counters
    // are left in place and can be read until the next BeginFrame.
    KeepTexturesInBudget();
}

void RenderBackend::DrawQuad(const Quad& corners, Color color) {
    TARN_ASSERT(_inFrame, "drawing outside a frame");
    ++_frameStats.quads;
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], {}, color};
    DrawTrianglesChecked({}, vertices, kQuadIndices);
}

void RenderBackend::DrawQuad(const Quad& corners, TextureHandle texture, const Rect& uv, Color tint) {
    TARN_ASSERT(_inFrame, "drawing outside a frame");
    ++_frameStats.quads;
    // An invalid handle means plain colour further down, so without this return a missing texture
    // would show as a solid block of tint.
    if (!texture.IsValid()) return;
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {corners[i], uvs[i], tint};
    DrawTrianglesChecked(texture, vertices, kQuadIndices);
}

void RenderBackend::DrawRect(const Rect& rect, Color color) {
    TARN_ASSERT(_inFrame, "drawing outside a frame");
    ++_frameStats.rects;
    if (rect.IsEmpty()) return;
    if (!rect.Overlaps(CurrentClip())) {
        ++_frameStats.culled;
        return;
    }
    SubmitRect(rect, color);
}

void RenderBackend::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    TARN_ASSERT(_inFrame, "drawing outside a frame");
    ++_frameStats.triangleLists;
    DrawTrianglesChecked({}, vertices, indices);
}

void RenderBackend::DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    TARN_ASSERT(_inFrame, "drawing outside a frame");
    ++_frameStats.triangleLists;
    if (!texture.IsValid()) return;
    DrawTrianglesChecked(texture, vertices, indices);
}

void RenderBackend::DrawTrianglesChecked(TextureHandle texture, std::span<const Vertex> vertices,
                                         std::span<const int> indices) {
    // Without indices each vertex is a corner of its own; with them the index count decides. A
    // quad's 6 indices make 2 triangles.
    std::size_t count = indices.empty() ? vertices.size() : indices.size();
    TARN_ASSERT(count % 3 == 0, "a triangle list needs a multiple of three corners");
    TARN_ASSERT(std::all_of(indices.begin(), indices.end(),
                            [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size(); }),
                "triangle index outside the vertex list");
    // Culled reads the first vertex, so an empty list has to leave here.
    if (count < 3) return;
    if (Culled(vertices)) {
        ++_frameStats.culled;
        return;
    }
    // Comes after culling, so a texture drawn wholly outside the clip is neither reloaded nor
    // marked as recently used.
    if (texture.IsValid() && !UseTexture(texture)) return;
    _frameStats.triangles += static_cast<int>(count / 3);
    SubmitTriangles(texture, vertices, indices);
}

// Tests the bounding box of all vertices, not each triangle. A slanted shape whose box touches the
// clip is still submitted even if no triangle does.
bool RenderBackend::Culled(std::span<const Vertex> vertices) {
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (const Vertex& v : vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    return !Rect{left, top, right - left, bottom - top}.Overlaps(CurrentClip());
}

std::vector<std::string_view> RenderBackend::LayoutLines(std::string_view text, const TextStyle& style,
                                                         float width) {
    // Lines are measured by the backend itself, so wrapping follows the same widths that alignment
    // uses later.
    return BreakTextLines(text, style.wrap, width, [&](std::string_view line) { return MeasureLine(line, style); });
}

Vector2 RenderBackend::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    if (text.empty()) return {};
    std::vector<std::string_view> lines = LayoutLines(text, style, wrapWidth);
    float width = 0;
    for (std::string_view line : lines) width = std::max(width, MeasureLine(line, style));
    float lineHeight = LineHeight(style);
    // Line spacing applies between lines but not after the last: 3 lines of height 20 at spacing
    // 1.5 give 20 + 2 * 30 = 80. The unsigned subtraction relies on there being at least one line.
    float height = lineHeight + (lines.size() - 1) * lineHeight * style.lineSpacing;
    return {width, height};
}

void RenderBackend::DrawText(std::string_view text, const TextStyle& style, const Rect& rect) {
    TARN_ASSERT(_inFrame, "drawing outside a frame");
    ++_frameStats.texts;
    if (text.empty() || style.fontSize <= 0) return;
    std::vector<std::string_view> lines = LayoutLines(text, style, rect.width);
    float lineHeight = LineHeight(style);
    float advance = lineHeight * style.lineSpacing;
    float blockHeight = lineHeight + (lines.size() - 1) * advance;
    float y = rect.y;
    // A block of 80 in a rect of 100 starts 10 down. A block taller than the rect gets a negative
    // shift and sticks out equally above and below.
    if (style.vertical == VerticalAlign::Middle) y += (rect.height - blockHeight) / 2;
    if (style.vertical == VerticalAlign::Bottom) y += rect.height - blockHeight;
    Rect clip = CurrentClip();
    for (std::string_view line : lines) {
        // An empty line submits nothing but still moves y down below, which keeps blank lines
        // visible as gaps.
        if (!line.empty()) {
            float width = MeasureLine(line, style);
            float x = rect.x;
            if (style.horizontal == HorizontalAlign::Center) x += (rect.width - width) / 2;
            if (style.horizontal == HorizontalAlign::Right) x += rect.width - width;
            if (Rect{x, y, width, lineHeight}.Overlaps(clip)) {
                ++_frameStats.textLines;
                SubmitTextLine(line, style, {x, y});
            } else {
                ++_frameStats.culled;
            }
        }
        y += advance;
    }
}

void RenderBackend::PushClip(const Rect& rect) {
    TARN_ASSERT(_inFrame, "clipping outside a frame");
    ++_frameStats.clips;
    // Each entry is stored already intersected with the one under it, so a nested clip can only
    // narrow, and popping needs no recomputation.
    _clips.push_back(Rect::Intersect(CurrentClip(), rect));
    ApplyClip(_clips.back());
}

void RenderBackend::PopClip() {
    TARN_ASSERT(!_clips.empty(), "PopClip without a matching PushClip");
    if (_clips.empty()) return;
    _clips.pop_back();
    // With the stack empty, CurrentClip falls back to the whole frame.
    ApplyClip(CurrentClip());
}

TextureHandle RenderBackend::LoadTexture(const std::string& path, PixelSize rasterSize) {
    std::string key = path;
    if (IsSvgPath(path) && !rasterSize.IsEmpty()) {
        // The raster size is part of the key, so one SVG asked for at 64x64 and 128x128 gets two
        // slots. For other files the size is cleared and the path alone is the key.
        key += '\n' + std::to_string(rasterSize.width) + 'x' + std::to_string(rasterSize.height);
    } else {
        rasterSize = {};
    }
    auto found = _textureCache.find(key);
    if (found != _textureCache.end()) return found->second;

    TextureSlot slot;
    slot.path = path;
    slot.rasterSize = rasterSize;
    const TextureHandle handle = AddSlot(std::move(slot), "cannot load texture '" + path + "': ");
    // A failed load is stored too, as an invalid handle, so asking again returns at the lookup
    // above without touching the disk or logging a second time.
    _textureCache.emplace(std::move(key), handle);
    return handle;
}

const TextureHandle* RenderBackend::FindMadeTexture(std::string_view key) const {
    auto found = _madeTextures.find(key);
    // Null means the key has never been tried; a picture that failed returns a pointer to its
    // invalid handle, which keeps MadeTexture from running make again.
    return found == _madeTextures.end() ? nullptr : &found->second;
}

TextureHandle RenderBackend::AddMadeTexture(std::string key, std::function<Image()> make) {
    TextureSlot slot;
    slot.make = std::move(make);
    const TextureHandle handle = AddSlot(std::move(slot), "cannot make texture '" + key + "': ");
    _madeTextures.emplace(std::move(key), handle);
    return handle;
}

TextureHandle RenderBackend::AddSlot(TextureSlot slot, const std::string& failure) {
    // The slot goes in first because LoadSlot finds it by id. The id is the new size, so the first
    // texture is 1 and sits at index 0.
    _textures.push_back(std::move(slot));
    const int id = static_cast<int>(_textures.size());
    std::string error;
    if (!LoadSlot(id, error)) {
        // Removes the slot just added, so the next texture takes over this id.
        _textures.pop_back();
        Log::Error(failure + error);
        return {};
    }
    TextureHandle handle;
    handle.id = id;
    return handle;
}

// Fills a slot's pixels for both first loads and reloads. On failure it returns before changing
// the slot, so the loaded flag, the size and the byte total stay as they were.
bool RenderBackend::LoadSlot(int id, std::string& error) {
    TextureSlot& slot = _textures[id - 1];
    PixelSize size;
    if (slot.make) {
        const Image image = slot.make();
        if (image.IsEmpty()) {
            error = "the picture is empty";
            return false;
        }
        if (!LoadTextureImage(image, id, error)) return false;
        size = image.Size();
    } else {
        // Counted before the attempt, so a read that fails is included.
        ++_textureFileLoads;
        if (!LoadTextureFile(slot.path, slot.rasterSize, id, size, error)) return false;
    }
    slot.size = size;
    // Counts four bytes per pixel whatever the file's format: 256x128 is 131072 bytes. The same
    // figure is subtracted on unloading, which keeps the running total balanced.
    slot.bytes = static_cast<std::size_t>(std::max(0, size.width)) * static_cast<std::size_t>(std::max(0, size.height)) * 4;
    slot.loaded = true;
    // Loading counts as use, so a texture loaded during a frame survives that frame's trimming
    // even if it was not drawn.
    slot.lastDrawnFrame = _frameSerial;
    _loadedTextureBytes += slot.bytes;
    return true;
}

bool RenderBackend::UseTexture(TextureHandle texture) {
    if (texture.id > static_cast<int>(_textures.size())) return false;
    TextureSlot& slot = _textures[texture.id - 1];
    if (!slot.loaded) {
        // A failed reload is remembered, so later draws neither retry nor log until
        // ReloadTextureFile clears the flag.
        if (slot.failed) return false;
        std::string error;
        if (!LoadSlot(texture.id, error)) {
            // The file went away or changed since it was first read: said once, then drawn as nothing.
            slot.failed = true;
            Log::Error("cannot load texture '" + (slot.path.empty() ? std::string("(made in memory)") : slot.path) +
                       "' again: " + error);
            return false;
        }
    }
    slot.lastDrawnFrame = _frameSerial;
    return true;
}

void RenderBackend::KeepTexturesInBudget() {
    // Each pass unloads one texture. With a 32 MiB budget and three 16 MiB textures last drawn in
    // frames 5, 7 and 9, the end of frame 9 drops the first and stops at exactly 32.
    while (_loadedTextureBytes > _textureBudget) {
        TextureSlot* oldest = nullptr;
        int oldestId = 0;
        for (std::size_t i = 0; i < _textures.size(); ++i) {
            TextureSlot& slot = _textures[i];
            // What this frame drew is on screen (and may still be rasterised from the frame's commands).
            if (!slot.loaded || slot.lastDrawnFrame >= _frameSerial) continue;
            if (!oldest || slot.lastDrawnFrame < oldest->lastDrawnFrame) {
                oldest = &slot;
                oldestId = static_cast<int>(i) + 1;
            }
        }
        // Everything still loaded was used in this frame, so the total may stay above the budget
        // until a later frame.
        if (!oldest) return;
        UnloadTexture(oldestId);
        oldest->loaded = false;
        _loadedTextureBytes -= oldest->bytes;
    }
}

void RenderBackend::ReloadTextureFile(const std::string& path) {
    // Visits every slot, since one SVG path can own several at different raster sizes. Nothing is
    // read here; UseTexture does that at the next draw, and until then TextureSize reports the old
    // size.
    for (std::size_t i = 0; i < _textures.size(); ++i) {
        TextureSlot& slot = _textures[i];
        if (slot.path != path)
            continue;
        if (slot.loaded) {
            UnloadTexture(static_cast<int>(i) + 1);
            slot.loaded = false;
            _loadedTextureBytes -= slot.bytes;
        }
        slot.failed = false;
    }
}

int RenderBackend::LoadedTextureCount() const {
    return static_cast<int>(std::count_if(_textures.begin(), _textures.end(), [](const TextureSlot& slot) { return slot.loaded; }));
}

PixelSize RenderBackend::TextureSize(TextureHandle texture) const {
    if (!texture.IsValid() || texture.id > static_cast<int>(_textures.size())) return {};
    // The size stays in the slot after its pixels are unloaded, so layout can ask for it without
    // forcing a reload.
    return _textures[texture.id - 1].size;
}

}  // namespace tarn
