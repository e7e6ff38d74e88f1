#pragma once

#include <vector>

#include "Utility/Search/ISearch.h"
#include "engine/core/DataAsset.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

// The level templates in play order; a level's index is its position here. Each template's root
// carries a LevelComponent (checked when the game manager instantiates it).
class LevelsContainerSO : public tarn::DataAsset, public ISearch<int, tarn::ObjectTemplate*> {
    TARN_REFLECTABLE;

public:
    int LevelsLength() const { return static_cast<int>(_levels.size()); }
    // Keys past the end give the last level; a negative key is reported and gives none, as does an
    // empty list.
    tarn::ObjectTemplate* Search(int keySearch) override;

private:
    std::vector<tarn::Ref<tarn::ObjectTemplate>> _levels;
};
