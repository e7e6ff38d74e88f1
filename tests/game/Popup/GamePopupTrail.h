#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"

namespace game_popup_test {

// What the popups and channels did, in order, written by authored calls and test hooks.
class GamePopupTrail : public tarn::DataAsset {
    TARN_REFLECTABLE;

public:
    void Note(const std::string& text) { texts.push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace game_popup_test
