#pragma once

#include <SDL2/SDL.h>

#include <span>
#include <vector>

namespace tarn {

// SDL's software rasteriser maps texels in 32-bit fixed point: once a triangle's area (target
// pixels) times its texel coordinates passes 2^28 the product overflows and it samples outside the
// texture (noise, or a crash) — on a tablet's screen a popup panel is that large. Half of that is
// left as a margin.
inline constexpr double kSoftwareTexelArea = double{1 << 27};

// Cuts the large textured triangles of a list for the software rasteriser: each triangle whose area
// times `textureSide` (the texture's larger side) reaches kSoftwareTexelArea is cut in four at its
// edges' midpoints until the pieces are under it. How often depends on the area alone, so the two
// halves of a rectangle are cut alike and share every point of their common edge.
//
// An upright rectangle given as one quad (corners in order, indices 0 1 2 0 2 3) is left whole:
// the renderer copies it as a rectangle, which is exact at any size.
//
// False when the list can be drawn as it is; otherwise `outVertices` and `outIndices` hold the
// pieces. Every piece has its own three indices, so the renderer never takes two neighbouring
// pieces for a rectangle to copy.
bool SplitForSoftware(std::span<const SDL_Vertex> vertices, std::span<const int> indices, int textureSide,
                      std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace tarn
