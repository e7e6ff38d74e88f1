#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/Math.h"

namespace tarn {

// An image (or a part of one) placed in its bone's space. Corners run bottom-left, bottom-right,
// top-right, top-left with y up; uv has v = 0 at the top row of the image.
struct RegionAttachment {
    std::string name;
    std::string image;                // as written, relative to the skeleton file's folder
    std::filesystem::path imageFile;  // the skeleton's folder joined with image
    float x = 0, y = 0;
    float rotation = 0;
    float width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    std::array<Vector2, 4> corners{};  // in bone space, from the fields above

    void ComputeCorners() {
        float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
        float hw = width * scaleX * 0.5f, hh = height * scaleY * 0.5f;
        const Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (int i = 0; i < 4; ++i)
            corners[i] = {x + local[i].x * c - local[i].y * s, y + local[i].x * s + local[i].y * c};
    }
};

}  // namespace tarn
