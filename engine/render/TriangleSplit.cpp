/*
 * Cuts textured triangles into pieces small enough for SDL's software rasteriser. A first pass
 * asks whether any triangle is too large; if none is, or the list is one upright quad, nothing is
 * written and the caller draws its own list. Otherwise a second pass cuts each triangle at its
 * midpoints, recursively, into a flat list of vertices numbered in order.
 */
#include "engine/render/TriangleSplit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tarn {

namespace {

// Takes the absolute value, so the winding of the corners does not matter.
double Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const double cross = (static_cast<double>(b.position.x) - a.position.x) * (c.position.y - a.position.y) -
                         (static_cast<double>(b.position.y) - a.position.y) * (c.position.x - a.position.x);
    return std::abs(cross) / 2;
}

bool TooLarge(double area, int textureSide) {
    return area * textureSide >= kSoftwareTexelArea;
}

// With an area of 1,000,000 and a texture side of 1024 the product is 1,024,000,000, then
// 256,000,000, then 64,000,000, which is under the limit of 134,217,728: two cuts, 16 pieces.
int Cuts(double area, int textureSide) {
    int cuts = 0;
    // Each cut quarters the area; a few are enough for any screen, the bound keeps bad input finite.
    while (TooLarge(area, textureSide) && cuts < 8) {
        area /= 4;
        ++cuts;
    }
    return cuts;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Corners 0 1 2 3 going round an upright rectangle, its texture upright and unmirrored on it.
bool IsUprightQuad(std::span<const SDL_Vertex> v, std::span<const int> indices) {
    static constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
    // The size check comes first, as the code below reads four vertices.
    if (v.size() != 4 || !std::equal(indices.begin(), indices.end(), std::begin(kQuad), std::end(kQuad)))
        return false;
    for (int i = 1; i < 4; ++i) {
        if (!SameColor(v[i].color, v[0].color))
            return false;
    }
    auto sides = [&](auto at) {
        // Across, down, back, up: the first and third edges level, the others plumb.
        const bool levelFirst =
            at(0).y == at(1).y && at(1).x == at(2).x && at(2).y == at(3).y && at(3).x == at(0).x;
        const bool plumbFirst =
            at(0).x == at(1).x && at(1).y == at(2).y && at(2).x == at(3).x && at(3).y == at(0).y;
        return levelFirst ? 1 : plumbFirst ? 2 : 0;
    };
    const int shape = sides([&](int i) { return v[i].position; });
    const int texture = sides([&](int i) { return v[i].tex_coord; });
    // A texture turned a quarter against the shape gives 2 where the shape gives 1, and is
    // refused.
    if (shape == 0 || shape != texture)
        return false;
    // Texture coordinates grow the way the corners do.
    const bool growsX = (v[2].position.x > v[0].position.x) == (v[2].tex_coord.x > v[0].tex_coord.x);
    const bool growsY = (v[2].position.y > v[0].position.y) == (v[2].tex_coord.y > v[0].tex_coord.y);
    return growsX && growsY;
}

// The sum is made in int, so 255 + 255 does not wrap. Halves round up: 10 and 13 give 12.
std::uint8_t Mean(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a + b + 1) / 2);
}

// Gives the same vertex whichever end comes first, so two triangles cut at a common edge meet in
// the same point.
SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {Mean(a.color.r, b.color.r), Mean(a.color.g, b.color.g), Mean(a.color.b, b.color.b),
             Mean(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

// Appends 4^cuts triangles, three corner pieces and a middle one per round, all with the winding
// of the original.
void Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int cuts,
          std::vector<SDL_Vertex>& out) {
    if (cuts == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    Emit(a, ab, ca, cuts - 1, out);
    Emit(ab, b, bc, cuts - 1, out);
    Emit(ca, bc, c, cuts - 1, out);
    Emit(ab, bc, ca, cuts - 1, out);
}

// Without indices the vertices are taken in threes as they stand. One or two corners left over at
// the end are dropped. Indices must lie within the vertices.
template <class Visit>
void ForEachTriangle(std::span<const SDL_Vertex> vertices, std::span<const int> indices, Visit&& visit) {
    const std::size_t corners = indices.empty() ? vertices.size() : indices.size();
    for (std::size_t i = 0; i + 2 < corners; i += 3) {
        if (indices.empty()) {
            visit(vertices[i], vertices[i + 1], vertices[i + 2]);
        } else {
            visit(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
        }
    }
}

}  // namespace

bool SplitForSoftware(std::span<const SDL_Vertex> vertices, std::span<const int> indices, int textureSide,
                      std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    bool needed = false;
    ForEachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        needed = needed || TooLarge(Area(a, b, c), textureSide);
    });
    if (!needed || IsUprightQuad(vertices, indices))
        return false;
    // The output is cleared before the input is read again, so the two must not share storage.
    // When the function returns false, the output keeps its old contents.
    outVertices.clear();
    ForEachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        Emit(a, b, c, Cuts(Area(a, b, c), textureSide), outVertices);
    });
    outIndices.resize(outVertices.size());
    for (std::size_t i = 0; i < outIndices.size(); ++i)
        outIndices[i] = static_cast<int>(i);
    return true;
}

}  // namespace tarn
