/*
 * Builds a pie-shaped fill as a fan of triangles around the rectangle's centre. The work happens
 * on a square from -1 to 1: the rim points where the outline starts, bends and ends are found by
 * angle, then stretched onto the rectangle and the UV area together.
 */
#include "engine/render/RadialFill.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// Degrees clockwise on screen (y down) from straight up, to the rim of the square -1..1.
Vector2 RimPoint(float degrees) {
    float radians = degrees * kDegToRad;
    Vector2 d{std::sin(radians), -std::cos(radians)};
    // Dividing by the larger component pushes the unit vector out to the square. At 45 degrees
    // (0.707, -0.707) becomes (1, -1), the top right corner. The larger component is at least
    // about 0.707, so it is never zero.
    float reach = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / reach;
}

float OriginAngle(RadialOrigin origin) {
    switch (origin) {
        case RadialOrigin::Top: return 0;
        case RadialOrigin::Right: return 90;
        case RadialOrigin::Bottom: return 180;
        case RadialOrigin::Left: return 270;
    }
    return 0;
}

}  // namespace

std::vector<Vertex> BuildRadialFill(const Rect& rect, const Rect& uv, float amount, RadialOrigin origin,
                                    bool clockwise, Color color) {
    std::vector<Vertex> triangles;
    amount = Clamp01(amount);
    if (amount <= 0 || rect.IsEmpty()) return triangles;

    float start = OriginAngle(origin);
    float sweep = amount * 360.0f;
    float direction = clockwise ? 1.0f : -1.0f;
    // The rim bends only at the corners, which sit at 45 + 90k degrees.
    std::vector<float> bends{0};
    for (float corner = 45; corner < 360; corner += 90) {
        // Distance from the start in the sweep's direction: starting at Right (90) clockwise, the
        // corner at 135 is 45 along and the one at 45 is 315 along.
        float along = Repeat((corner - start) * direction, 360.0f);
        if (along > 0 && along < sweep) bends.push_back(along);
    }
    // Corners were visited by absolute angle, so they are sorted into sweep order. The sweep's end
    // is larger than any kept corner and goes last. Half a fill from Top gives 0, 45, 135, 180:
    // three triangles.
    std::sort(bends.begin(), bends.end());
    bends.push_back(sweep);
    std::vector<Vector2> rim;
    for (float along : bends) rim.push_back(RimPoint(start + along * direction));

    auto toVertex = [&](Vector2 unit) {
        Vector2 t{(unit.x + 1) / 2, (unit.y + 1) / 2};
        return Vertex{{rect.x + t.x * rect.width, rect.y + t.y * rect.height},
                      {uv.x + t.x * uv.width, uv.y + t.y * uv.height},
                      color};
    };
    Vertex center = toVertex({0, 0});
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        triangles.push_back(center);
        triangles.push_back(toVertex(rim[i]));
        triangles.push_back(toVertex(rim[i + 1]));
    }
    return triangles;
}

}  // namespace tarn
