#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"
#include "Utility/SaveAndLoadData/ISaveAndLoadSO.h"

// One float kept under `keyPrefab` in the PreferenceStore; the float twin of IntSaveAndLoadSO.
class FloatSaveAndLoadSO : public tarn::DataAsset, public ISaveAndLoadSO<float> {
    TARN_REFLECTABLE;

public:
    float Variable() const override { return value; }
    // The value in memory: writing it leaves the store alone until the next save.
    float VariableCustom() const { return value; }
    void SetVariableCustom(float newValue) { value = newValue; }

    void Save(float newValue) override;
    void Load() override;
    void ReturnDefault() override;
    // Adds `amount` (negative subtracts) and saves the sum.
    void UpdateAmount(float amount);

    void OnEnable() override;

private:
    bool loggerSave = false;
    bool loggerEnable = false;
    std::string keyPrefab;
    float value = 0;
    float valueDefault = 0;

    bool _storeMissingReported = false;
};
