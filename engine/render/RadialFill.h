#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace tarn {

// Where a 360-degree pie fill starts.
enum class RadialOrigin { Bottom, Right, Top, Left };

// Triangles (a list, three vertices each) covering the share `amount` (0..1) of rect, swept
// from the origin edge's middle around the centre. Angles are taken in the rectangle's own
// proportions, so a quarter of a wide rect still ends at its corner. UVs follow the position
// over uv, so a sprite can be drawn partly filled with DrawTriangles.
std::vector<Vertex> BuildRadialFill(const Rect& rect, const Rect& uv, float amount, RadialOrigin origin,
                                    bool clockwise, Color color);

}  // namespace tarn
