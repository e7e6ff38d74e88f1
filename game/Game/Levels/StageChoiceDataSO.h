#pragma once

#include "Utility/ConditionsInspector/ITypeCondition.h"
#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"

// The stage in play and whether the last clicked answer was correct, shared by every level so that
// the wrong popup and authored conditions can read them. Nothing resets it between stages or levels.
class StageChoiceDataSO : public tarn::DataAsset, public Tarn_Conditions_Inspector_Game::ITypeCondition<int> {
    TARN_REFLECTABLE;

public:
    int ValueCondition() const override { return StageIndex; }

    int StageIndex = 0;
    bool IsCorrectAnswer = false;
};
