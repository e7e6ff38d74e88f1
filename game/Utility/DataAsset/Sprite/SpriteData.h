#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace Tarn_DataAsset_Utility {

// One picture of a sprite container, with the author's label (never shown).
struct SpriteData {
    std::string name;
    tarn::Ref<tarn::Sprite> image;
};

}  // namespace Tarn_DataAsset_Utility
