/*
 * Records a frame's draws as a list of commands over shared vertex and index arrays, finds where
 * two recordings differ, and replays one into an SDL renderer. Begin must come first, since it
 * sets the target size and resets the clip; each added draw is then stamped with the clip in force
 * and appended in paint order. DifferenceFrom reduces two recordings to one box, and Rasterize
 * repaints the background and the draws that reach into such a box. Text commands hold borrowed
 * texture pointers, so a recording must be cleared or replaced before it is replayed if those
 * textures are gone.
 */
#include "engine/render/SdlFrameCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarn {

namespace {

bool IsEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Disjoint boxes give a zero size, not a negative one: {0,0,10,10} with {20,0,5,5} has left 20 and
// right 10, so the width is max(0, -10) = 0.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// An empty box is skipped because its position would still stretch the result: {0,0,0,0} joined
// with {50,60,10,10} must stay {50,60,10,10}, not grow to {0,0,60,70}. DifferenceFrom starts from
// such an empty box.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whole pixels around a float box, one more on each side for the rasteriser's rounding.
SDL_Rect Reach(float left, float top, float right, float bottom) {
    // For left 10.2 and right 20.5 this gives x0 = 9 and x1 = 22, a width of 13. Too small a box
    // would leave stale pixels behind, while one that is too large only costs some redrawing.
    const int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
    const int x1 = static_cast<int>(std::ceil(right)) + 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void SdlFrameCommands::Begin(const Start& start) {
    Clear();
    _begun = true;
    _start = start;
    // Reads the size from _start, so it has to follow the assignment above.
    _clip = WholeTarget();
}

// With _begun false, a later frame compared against this one is redrawn whole, and Rasterize does
// nothing. The vectors keep their capacity, so a recording that is reused each frame soon stops
// allocating.
void SdlFrameCommands::Clear() {
    _begun = false;
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void SdlFrameCommands::Add(Command command, const SDL_Rect& reach) {
    command.clip = _clip;
    // A draw entirely outside the clip is still stored, with empty bounds: it adds nothing to a
    // difference and is skipped when replayed.
    command.bounds = Intersect(reach, _clip);
    _commands.push_back(command);
}

void SdlFrameCommands::AddTriangles(int texture, std::span<const SDL_Vertex> vertices,
                                    std::span<const int> indices) {
    // Besides skipping the work, this guarantees that a stored triangle command has at least one
    // vertex, which Same and Rasterize rely on when they take the address of its first one.
    if (vertices.empty())
        return;
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (const SDL_Vertex& v : vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    Command command;
    command.kind = Kind::Triangles;
    command.texture = texture;
    // The offsets are taken before the arrays grow. Indices are stored as passed in, relative to
    // this draw's own first vertex: a second draw after four vertices has firstVertex 4 but still
    // stores 0, 1, 2. That also lets equal draws match when they sit at different offsets in two
    // frames.
    command.firstVertex = static_cast<std::uint32_t>(_vertices.size());
    command.vertexCount = static_cast<std::uint32_t>(vertices.size());
    command.firstIndex = static_cast<std::uint32_t>(_indices.size());
    command.indexCount = static_cast<std::uint32_t>(indices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.insert(_indices.end(), indices.begin(), indices.end());
    Add(command, Reach(left, top, right, bottom));
}

void SdlFrameCommands::AddRect(const SDL_FRect& rect, SDL_Color color) {
    Command command;
    command.kind = Kind::Rect;
    command.rect = rect;
    command.color = color;
    Add(command, Reach(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h));
}

void SdlFrameCommands::AddText(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& destination,
                               SDL_Color color) {
    Command command;
    command.kind = Kind::Text;
    command.text = texture;
    command.textSerial = serial;
    command.destination = destination;
    command.color = color;
    // The texture is copied to exactly these whole pixels, so the margin that Reach adds is not
    // needed.
    Add(command, destination);
}

// Bounds are left out because they follow from the clip and the geometry, which are compared.
// Floats are compared as bytes, so 0.0 and -0.0 count as different, which costs a redraw but never
// hides a change.
bool SdlFrameCommands::Same(const Command& mine, const SdlFrameCommands& other, const Command& theirs) const {
    if (mine.kind != theirs.kind || !SameRect(mine.clip, theirs.clip))
        return false;
    switch (mine.kind) {
        case Kind::Rect:
            return SameColor(mine.color, theirs.color) &&
                   std::memcmp(&mine.rect, &theirs.rect, sizeof mine.rect) == 0;
        case Kind::Text:
            return mine.textSerial == theirs.textSerial && SameColor(mine.color, theirs.color) &&
                   SameRect(mine.destination, theirs.destination);
        case Kind::Triangles:
            // The counts are checked first so that both memcmp ranges lie inside their arrays. A
            // draw without indices may have a firstIndex one past the end, so that element must
            // not be touched.
            return mine.texture == theirs.texture && mine.vertexCount == theirs.vertexCount &&
                   mine.indexCount == theirs.indexCount &&
                   std::memcmp(&_vertices[mine.firstVertex], &other._vertices[theirs.firstVertex],
                               mine.vertexCount * sizeof(SDL_Vertex)) == 0 &&
                   (mine.indexCount == 0 ||
                    std::memcmp(&_indices[mine.firstIndex], &other._indices[theirs.firstIndex],
                                mine.indexCount * sizeof(int)) == 0);
    }
    return false;
}

// Strips the equal draws at the start and end, then joins the bounds of what is left. For A B C D
// after A X C D, head is 1 and tail is 2, so the result covers B and X.
SDL_Rect SdlFrameCommands::DifferenceFrom(const SdlFrameCommands& before) const {
    const Start& a = _start;
    const Start& b = before._start;
    if (!before._begun || a.outputWidth != b.outputWidth || a.outputHeight != b.outputHeight ||
        !SameRect(a.content, b.content) || !SameColor(a.clear, b.clear)) {
        return WholeTarget();
    }
    const std::size_t mine = _commands.size(), theirs = before._commands.size();
    const std::size_t shorter = std::min(mine, theirs);
    std::size_t head = 0;
    while (head < shorter && Same(_commands[head], before, before._commands[head]))
        ++head;
    std::size_t tail = 0;
    // The limit keeps a draw from being matched from both ends. For A A A after A A, head is 2 and
    // tail must stay 0, which leaves the third A as the change.
    while (tail < shorter - head &&
           Same(_commands[mine - 1 - tail], before, before._commands[theirs - 1 - tail]))
        ++tail;
    SDL_Rect changed{0, 0, 0, 0};
    for (std::size_t i = head; i < mine - tail; ++i)
        changed = Union(changed, _commands[i].bounds);
    // The old draws count too: where one vanished or moved away, what lay beneath it has to be
    // painted again.
    for (std::size_t i = head; i < theirs - tail; ++i)
        changed = Union(changed, before._commands[i].bounds);
    return Intersect(changed, WholeTarget());
}

// Replays in recorded order, since later draws blend over earlier ones. It leaves the renderer
// without a clip and in blend mode.
void SdlFrameCommands::Rasterize(SDL_Renderer* renderer, const SDL_Rect& area,
                                 const TextureSource& textures) const {
    if (!_begun)
        return;
    const SDL_Rect whole = WholeTarget();
    const SDL_Rect target = Intersect(area, whole);
    if (IsEmpty(target))
        return;
    const SDL_Color c = _start.clear;
    const bool everything = SameRect(target, whole);
    const SDL_Rect& content = _start.content;
    const bool contentCovers = content.x <= 0 && content.y <= 0 && content.x + content.w >= whole.w &&
                               content.y + content.h >= whole.h;
    if (everything && contentCovers) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
    } else {
        // Clearing ignores the clip, so a part of the target is cleared by filling it.
        SDL_RenderSetClipRect(renderer, &target);
        // The fills must replace the old pixels; blended, a translucent clear colour would let the
        // previous contents show through.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        if (everything) {
            SDL_RenderClear(renderer);
        } else {
            SDL_RenderFillRect(renderer, &target);
        }
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // The clip set above confines this fill to the target area, so the whole content box can
        // be passed.
        SDL_RenderFillRect(renderer, &content);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // Remembers the clip the renderer has now, so that a run of draws sharing a clip sets it once.
    SDL_Rect applied = target;
    SDL_RenderSetClipRect(renderer, &applied);
    for (const Command& command : _commands) {
        const SDL_Rect clip = Intersect(command.clip, target);
        if (IsEmpty(Intersect(command.bounds, clip)))
            continue;
        if (!SameRect(clip, applied)) {
            applied = clip;
            SDL_RenderSetClipRect(renderer, &applied);
        }
        switch (command.kind) {
            case Kind::Triangles: {
                SDL_Texture* texture = command.texture > 0 ? textures.TextureFor(command.texture) : nullptr;
                // A null texture tells SDL to draw plain vertex colours, so a draw whose texture
                // is missing is skipped instead of showing as a solid shape.
                if (command.texture > 0 && texture == nullptr)
                    break;
                SDL_RenderGeometry(renderer, texture, &_vertices[command.firstVertex],
                                   static_cast<int>(command.vertexCount),
                                   command.indexCount ? &_indices[command.firstIndex] : nullptr,
                                   static_cast<int>(command.indexCount));
                break;
            }
            case Kind::Rect:
                SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b,
                                       command.color.a);
                SDL_RenderFillRectF(renderer, &command.rect);
                break;
            case Kind::Text:
                // Text is rendered in white and tinted here. The tint stays on the texture, and
                // one texture may serve several colours in a frame, so it is set before each copy.
                SDL_SetTextureColorMod(command.text, command.color.r, command.color.g, command.color.b);
                SDL_SetTextureAlphaMod(command.text, command.color.a);
                SDL_RenderCopy(renderer, command.text, nullptr, &command.destination);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace tarn
