#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"
#include "Utility/DataAsset/Variable/IVariable.h"

// A shared run-time integer (such as the stars chosen in the rate popup); back to its default
// whenever the asset is enabled, never persisted.
class IntVariableSO : public tarn::DataAsset,
                      public IVariable<int>,
                      public Tarn_Conditions_Inspector_Game::ITypeCondition<int> {
    TARN_REFLECTABLE;

public:
    int VariableCustom() override { return intValue; }
    void SetVariableCustom(int value) override { intValue = value; }
    int ValueCondition() const override { return intValue; }

    void OnSetValue(int value) { intValue = value; }
    void OnReturnDefault() { intValue = valueDefault; }
    // Negative amounts subtract.
    void OnUpdateAmount(int amount) { intValue += amount; }

    void OnEnable() override { intValue = valueDefault; }

private:
    std::string description;
    int intValue = 0;
    int valueDefault = 0;
};
