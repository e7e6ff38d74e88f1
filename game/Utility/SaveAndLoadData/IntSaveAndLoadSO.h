#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"
#include "Utility/SaveAndLoadData/ISaveAndLoadSO.h"

// One integer kept under `keyPrefab` in the PreferenceStore (the last level, the sound switch...).
// Enabling the asset loads it; there is no change notification, readers read it when they need it.
class IntSaveAndLoadSO : public tarn::DataAsset,
                         public ISaveAndLoadSO<int>,
                         public Tarn_Conditions_Inspector_Game::ITypeCondition<int> {
    TARN_REFLECTABLE;

public:
    int Variable() const override { return value; }
    int ValueCondition() const override { return value; }
    const std::string& Key() const { return keyPrefab; }

    void Save(int newValue) override;
    void Load() override;
    void ReturnDefault() override;
    // Adds `amount` (negative subtracts) and saves the sum.
    void UpdateAmount(int amount);

    void OnEnable() override;

private:
    bool loggerSave = false;
    bool loggerEnable = false;
    std::string keyPrefab;
    int value = 0;
    int valueDefault = 0;

    bool _storeMissingReported = false;
};
