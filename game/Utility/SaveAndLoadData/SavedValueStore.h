#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/prefs/PreferenceStore.h"

// The store a saved value asset mirrors its number in: its runtime's PreferenceStore. None when
// the asset has no runtime, the runtime has no store or the key is empty; the value then lives in
// memory only, and that is logged once per asset (`reported` remembers it).
tarn::PreferenceStore* SavedValueStore(const tarn::DataAsset& asset, const std::string& key, bool& reported);
