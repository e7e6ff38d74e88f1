#include "Utility/SaveAndLoadData/SavedValueStore.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

tarn::PreferenceStore* SavedValueStore(const tarn::DataAsset& asset, const std::string& key, bool& reported) {
    tarn::PreferenceStore* store = asset.runtime() ? asset.runtime()->GetService<tarn::PreferenceStore>() : nullptr;
    if (store && !key.empty()) return store;
    if (!reported) {
        reported = true;
        // An empty key would be shared by every asset that left it empty, so it is never written.
        std::string where = asset.path().empty() ? asset.name() : asset.path();
        tarn::Log::Warning("saved value '" + where + "': " +
                           (key.empty() ? "keyPrefab is empty" : "no PreferenceStore") +
                           "; its value is kept in memory only");
    }
    return nullptr;
}
