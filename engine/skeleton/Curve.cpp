#include "engine/skeleton/Curve.h"

#include <cmath>

namespace tarn {

namespace {

float BezierAxis(float s, float p1, float p2) {
    float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

float BezierAxisSlope(float s, float p1, float p2) {
    float u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

float Curve::Apply(float t) const {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (type) {
        case CurveType::Linear:
            return t;
        case CurveType::Stepped:
            return 0;
        case CurveType::Bezier:
            break;
    }
    // x(s) is monotonic because cx1 and cx2 are in 0..1, so Newton steps converge from s = t; the
    // bracket keeps a flat slope (cx1 = 0 or cx2 = 1 at the ends) from throwing s out of range.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 12; ++i) {
        float x = BezierAxis(s, cx1, cx2) - t;
        if (std::fabs(x) < 1e-6f)
            break;
        if (x < 0)
            lo = s;
        else
            hi = s;
        float slope = BezierAxisSlope(s, cx1, cx2);
        float next = slope > 1e-6f ? s - x / slope : -1;
        s = (next > lo && next < hi) ? next : (lo + hi) * 0.5f;
    }
    return BezierAxis(s, cy1, cy2);
}

}  // namespace tarn
