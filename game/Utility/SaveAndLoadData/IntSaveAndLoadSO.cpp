/*
 * Holds an integer in memory and mirrors it in the PreferenceStore. Save is where the store's
 * entry gets set: UpdateAmount and ReturnDefault both end in it, while Load, which OnEnable runs,
 * goes the other way and replaces the memory value. Save, Load and ReturnDefault ask
 * SavedValueStore afresh and work on memory alone when it gives null.
 */
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

#include "engine/core/Log.h"
#include "Utility/SaveAndLoadData/SavedValueStore.h"

void IntSaveAndLoadSO::Save(int newValue) {
    value = newValue;
    if (loggerSave) tarn::Log::Info("[Save Int] " + keyPrefab + " : " + std::to_string(value));
    if (auto* store = SavedValueStore(*this, keyPrefab, _storeMissingReported)) store->SetInt(keyPrefab, value);
}

void IntSaveAndLoadSO::Load() {
    auto* store = SavedValueStore(*this, keyPrefab, _storeMissingReported);
    // Without a store the default replaces whatever was in memory, so a number saved in memory
    // only does not survive a Load.
    value = store ? store->GetInt(keyPrefab, valueDefault) : valueDefault;
}

void IntSaveAndLoadSO::ReturnDefault() {
    auto* store = SavedValueStore(*this, keyPrefab, _storeMissingReported);
    if (store && store->HasKey(keyPrefab)) store->DeleteKey(keyPrefab);
    Save(valueDefault);
}

// The sum starts from memory, not from the store's entry: value 5 and amount -2 save 3. Nothing
// clamps it, so it must fit an int.
void IntSaveAndLoadSO::UpdateAmount(int amount) { Save(value + amount); }

void IntSaveAndLoadSO::OnEnable() {
    if (loggerEnable) tarn::Log::Info("OnEnable  : " + name());
    Load();
}

TARN_REFLECT(IntSaveAndLoadSO, "IntSaveAndLoadSO") {
    type.Field("loggerSave", &IntSaveAndLoadSO::loggerSave)
        .Field("loggerEnable", &IntSaveAndLoadSO::loggerEnable)
        .Field("keyPrefab", &IntSaveAndLoadSO::keyPrefab)
        .Field("value", &IntSaveAndLoadSO::value)
        .Field("valueDefault", &IntSaveAndLoadSO::valueDefault)
        .Operation("Save", &IntSaveAndLoadSO::Save)
        .Operation("Load", &IntSaveAndLoadSO::Load)
        .Operation("ReturnDefault", &IntSaveAndLoadSO::ReturnDefault)
        .Operation("UpdateAmount", &IntSaveAndLoadSO::UpdateAmount);
}
