#pragma once

#include <string>

namespace tarn {

// A bone of the skeleton's tree and its setup pose, relative to its parent. Parents always come
// before their children, so walking the bones in order visits every parent first.
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float length = 0;
};

}  // namespace tarn
