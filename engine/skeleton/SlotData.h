#pragma once

#include <string>

#include "engine/core/Math.h"

namespace tarn {

// A place in the draw order that shows at most one attachment, carried by a bone.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachment;  // setup attachment; empty for none
    Color color;
};

}  // namespace tarn
