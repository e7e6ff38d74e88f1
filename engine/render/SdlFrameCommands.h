#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tarn {

// One frame's drawing as the SDL backend submits it, in target pixels, kept so that the frame can
// be rasterised later or not at all (a headless run rasterises only the frames it keeps), or only
// where it differs from the frame rasterised before it (a window at rest redraws nothing).
//
// Each draw carries the clip it was submitted under and the pixels it may touch, so two frames
// are compared draw by draw: the draws both frames begin and end with are the same pixels, and
// only the area of the draws between them can differ.
class SdlFrameCommands {
public:
    // How the frame begins: the target's size, where the logical frame sits in it (the rest are
    // black bars) and the colour it is cleared to.
    struct Start {
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_Rect content{};
        SDL_Color clear{};
    };
    // The texture behind a backend texture id, loaded.
    class TextureSource {
    public:
        virtual SDL_Texture* TextureFor(int id) const = 0;

    protected:
        ~TextureSource() = default;
    };

    void Begin(const Start& start);
    void Clear();
    bool Begun() const { return _begun; }
    const Start& start() const { return _start; }
    std::size_t size() const { return _commands.size(); }

    void SetClip(const SDL_Rect& clip) { _clip = clip; }
    void AddTriangles(int texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    void AddRect(const SDL_FRect& rect, SDL_Color color);
    // `serial` names the rendered text, so that two frames drawing the same text compare equal.
    void AddText(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& destination, SDL_Color color);

    // The part of the target whose pixels may differ between this frame and `before`: empty when
    // none can, the whole target when the frames start differently.
    SDL_Rect DifferenceFrom(const SdlFrameCommands& before) const;
    SDL_Rect WholeTarget() const { return {0, 0, _start.outputWidth, _start.outputHeight}; }

    // Draws the frame into the renderer's current target, touching only the pixels inside `area`.
    void Rasterize(SDL_Renderer* renderer, const SDL_Rect& area, const TextureSource& textures) const;

private:
    enum class Kind : std::uint8_t { Triangles, Rect, Text };
    struct Command {
        Kind kind = Kind::Rect;
        SDL_Rect clip{};
        SDL_Rect bounds{};  // the pixels it may touch, inside clip
        SDL_Color color{};
        int texture = 0;
        std::uint64_t textSerial = 0;
        SDL_Texture* text = nullptr;
        SDL_FRect rect{};
        SDL_Rect destination{};
        std::uint32_t firstVertex = 0, vertexCount = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };

    bool Same(const Command& mine, const SdlFrameCommands& other, const Command& theirs) const;
    void Add(Command command, const SDL_Rect& reach);

    bool _begun = false;
    Start _start;
    SDL_Rect _clip{};
    std::vector<Command> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace tarn
