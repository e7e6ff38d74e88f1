/*
 * Builds radial fills and checks their geometry without drawing anything. The first test walks all
 * origins, both directions and a rising list of amounts, and looks at the area, the angle the
 * sweep ends on, the bounds and the texture coordinates. The second asks which quadrants a quarter
 * fill covers. Both read the result as a plain triangle list, three vertices to a triangle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RadialFill.h"

using namespace tarn;

namespace {

// Half the cross product of two edges is a triangle's area, and fabs makes the winding irrelevant.
// Overlapping triangles would count twice.
float Area(const std::vector<Vertex>& triangles) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Whether p lies in one of the triangles.
bool Covers(const std::vector<Vertex>& triangles, Vector2 p) {
    auto side = [](Vector2 a, Vector2 b, Vector2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        // Mixed signs mean p is outside some edge. A zero counts for neither sign, so points on an
        // edge are covered.
        if (!(negative && positive)) return true;
    }
    return false;
}

}  // namespace

TEST(RadialFillTest, SweepsTheAngleOfTheAmountAndStaysInTheRectangle) {
    const Rect rect{10, 20, 200, 100};
    // The amounts must rise, because each area is compared with the one before. 1.5 checks that
    // amounts above 1 are clamped.
    const float amounts[] = {0.0f, 0.1f, 0.125f, 0.25f, 0.4f, 0.5f, 0.625f, 0.8f, 0.99f, 1.0f, 1.5f};
    const std::pair<RadialOrigin, float> origins[] = {
        {RadialOrigin::Top, 0}, {RadialOrigin::Right, 90}, {RadialOrigin::Bottom, 180}, {RadialOrigin::Left, 270}};
    for (auto [origin, startAngle] : origins) {
        for (bool clockwise : {true, false}) {
            // Starts below zero so that the empty fill at amount 0 passes the first comparison.
            float previousArea = -1;
            for (float amount : amounts) {
                SCOPED_TRACE("origin " + std::to_string(startAngle) + " clockwise " + std::to_string(clockwise) +
                             " amount " + std::to_string(amount));
                auto triangles = BuildRadialFill(rect, {0, 0, 1, 1}, amount, origin, clockwise, Color::White());
                float area = Area(triangles);
                EXPECT_GE(area, previousArea);
                previousArea = area;
                // At the corners' angles the share of the area equals the amount.
                float eighths = Clamp01(amount) * 8;
                // 0.625 gives 5 eighths and is checked against 12500 of 20000; 0.4 gives 3.2 and
                // is skipped.
                if (std::fabs(eighths - std::round(eighths)) < 1e-4f) {
                    EXPECT_NEAR(area, Clamp01(amount) * rect.width * rect.height, 0.5f);
                }
                if (amount > 0 && amount < 1) {
                    // The angle is taken in the rectangle's proportions: the sweep ends on the ray at
                    // amount x 360 degrees of the unit square.
                    Vector2 end = triangles.back().position;
                    // Maps the rectangle to -1..1 on both axes: the top right corner (210, 20)
                    // becomes (1, -1), which is 45 degrees or amount 0.125.
                    Vector2 unit{(end.x - rect.x) / rect.width * 2 - 1, (end.y - rect.y) / rect.height * 2 - 1};
                    float angle = std::atan2(unit.x, -unit.y) * kRadToDeg;
                    float expected = startAngle + (clockwise ? 1 : -1) * amount * 360;
                    // DeltaAngle absorbs full turns: Left clockwise at 0.8 expects 558, while
                    // atan2 reports -162.
                    EXPECT_NEAR(DeltaAngle(angle, expected), 0, 0.01f);
                }
                for (const Vertex& v : triangles) {
                    EXPECT_GE(v.position.x, rect.x - 1e-3f);
                    EXPECT_LE(v.position.x, rect.xMax() + 1e-3f);
                    EXPECT_GE(v.position.y, rect.y - 1e-3f);
                    EXPECT_LE(v.position.y, rect.yMax() + 1e-3f);
                    EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.width, 1e-4f);
                    EXPECT_NEAR(v.uv.y, (v.position.y - rect.y) / rect.height, 1e-4f);
                }
            }
        }
    }
}

TEST(RadialFillTest, SweepsFromTheOriginInTheChosenDirection) {
    const Rect rect{0, 0, 100, 100};
    // These are quadrant centres. A quarter sweep from an edge's middle fills exactly one
    // quadrant.
    const Vector2 topRight{75, 25}, topLeft{25, 25}, bottomRight{75, 75};
    auto clockwiseFromTop = BuildRadialFill(rect, {0, 0, 1, 1}, 0.25f, RadialOrigin::Top, true, Color::White());
    EXPECT_TRUE(Covers(clockwiseFromTop, topRight));
    EXPECT_FALSE(Covers(clockwiseFromTop, topLeft));
    auto counterFromTop = BuildRadialFill(rect, {0, 0, 1, 1}, 0.25f, RadialOrigin::Top, false, Color::White());
    EXPECT_TRUE(Covers(counterFromTop, topLeft));
    EXPECT_FALSE(Covers(counterFromTop, topRight));
    auto clockwiseFromRight = BuildRadialFill(rect, {0, 0, 1, 1}, 0.25f, RadialOrigin::Right, true, Color::White());
    EXPECT_TRUE(Covers(clockwiseFromRight, bottomRight));
    EXPECT_FALSE(Covers(clockwiseFromRight, topRight));
}
