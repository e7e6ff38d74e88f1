#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"
#include "Utility/DataAsset/Variable/IVariable.h"

// A shared run-time flag (such as "rewarded videos may be offered"); back to its default whenever
// the asset is enabled, never persisted.
class BoolVariableSO : public tarn::DataAsset,
                       public IVariable<bool>,
                       public Tarn_Conditions_Inspector_Game::ITypeCondition<bool> {
    TARN_REFLECTABLE;

public:
    bool VariableCustom() override { return boolValue; }
    void SetVariableCustom(bool value) override { boolValue = value; }
    bool ValueCondition() const override { return boolValue; }

    void In_SetValue(bool value) { boolValue = value; }
    void In_ReturnDefault() { boolValue = valueDefault; }
    // Changes the default only; the current value follows at the next reset.
    void SetReturnDefault(bool value) { valueDefault = value; }

    void OnEnable() override { boolValue = valueDefault; }

private:
    std::string description;
    bool boolValue = false;
    bool valueDefault = false;
};
