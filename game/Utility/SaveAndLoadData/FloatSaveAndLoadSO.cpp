/*
 * Keeps a float in memory and mirrors it to a keyed store. Enabling the asset loads the value,
 * while UpdateAmount and ReturnDefault both finish in Save, which sets the memory copy before the
 * store. Each store access tolerates a null store, so the value remains usable for the session
 * without being persisted.
 */
#include "Utility/SaveAndLoadData/FloatSaveAndLoadSO.h"

#include "engine/core/Log.h"
#include "Utility/SaveAndLoadData/SavedValueStore.h"
#include "Utility/StringBuilderUtility.h"

void FloatSaveAndLoadSO::Save(float newValue) {
    value = newValue;
    if (loggerSave) tarn::Log::Info("[Save Float] " + keyPrefab + " : " + StringBuilderUtility::Append(value));
    if (auto* store = SavedValueStore(*this, keyPrefab, _storeMissingReported)) store->SetFloat(keyPrefab, value);
}

void FloatSaveAndLoadSO::Load() {
    auto* store = SavedValueStore(*this, keyPrefab, _storeMissingReported);
    // The default is used directly when there is no store, and is passed to GetFloat as the
    // fallback otherwise.
    value = store ? store->GetFloat(keyPrefab, valueDefault) : valueDefault;
}

void FloatSaveAndLoadSO::ReturnDefault() {
    auto* store = SavedValueStore(*this, keyPrefab, _storeMissingReported);
    if (store && store->HasKey(keyPrefab)) store->DeleteKey(keyPrefab);
    // Save writes the key again after the deletion, so a reset leaves the default stored, not an
    // absent key.
    Save(valueDefault);
}

// Starts from the value in memory without reloading: 2.5 with amount -1 saves 1.5.
void FloatSaveAndLoadSO::UpdateAmount(float amount) { Save(value + amount); }

void FloatSaveAndLoadSO::OnEnable() {
    if (loggerEnable) tarn::Log::Info("OnEnable  : " + name());
    // Overwrites the value held so far, so a change that bypassed Save does not survive enabling.
    Load();
}

TARN_REFLECT(FloatSaveAndLoadSO, "FloatSaveAndLoadSO") {
    type.Field("loggerSave", &FloatSaveAndLoadSO::loggerSave)
        .Field("loggerEnable", &FloatSaveAndLoadSO::loggerEnable)
        .Field("keyPrefab", &FloatSaveAndLoadSO::keyPrefab)
        .Field("value", &FloatSaveAndLoadSO::value)
        .Field("valueDefault", &FloatSaveAndLoadSO::valueDefault)
        .Operation("Save", &FloatSaveAndLoadSO::Save)
        .Operation("Load", &FloatSaveAndLoadSO::Load)
        .Operation("ReturnDefault", &FloatSaveAndLoadSO::ReturnDefault)
        .Operation("UpdateAmount", &FloatSaveAndLoadSO::UpdateAmount)
        .Operation("SetVariableCustom", &FloatSaveAndLoadSO::SetVariableCustom);
}
