#pragma once

namespace tarn {

enum class CurveType { Linear, Stepped, Bezier };

// How a key eases towards the next one. A bezier runs from (0, 0) to (1, 1) through the control
// points (cx1, cy1) and (cx2, cy2) in normalised time and value; cx1 and cx2 lie in 0..1 so time
// never runs backwards, while cy1 and cy2 may overshoot for a bounce.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve Linear() { return {}; }
    static Curve Stepped() { return {CurveType::Stepped}; }
    static Curve Bezier(float cx1, float cy1, float cx2, float cy2) {
        return {CurveType::Bezier, cx1, cy1, cx2, cy2};
    }

    // The eased fraction of the value change for a fraction t (0..1) of the time between two keys.
    float Apply(float t) const;
};

}  // namespace tarn
