/*
 * Looks up a level template by index, clamping keys past the end, and has the reflection check
 * fault an empty list.
 */
#include "Game/Levels/LevelsContainerSO.h"

#include <string>

#include "engine/core/Log.h"

tarn::ObjectTemplate* LevelsContainerSO::Search(int keySearch) {
    if (keySearch < 0) {
        tarn::Log::Error("Levels Out Of Range " + std::to_string(keySearch));
        return nullptr;
    }
    // Must come before back(), which is undefined on an empty vector. With 5 levels, key 4 gives
    // the fifth and so does key 7.
    if (_levels.empty()) return nullptr;
    if (keySearch < LevelsLength()) return _levels[static_cast<std::size_t>(keySearch)].get();
    return _levels.back().get();
}

TARN_REFLECT(LevelsContainerSO, "LevelsContainerSO") {
    type.Field("_levels", &LevelsContainerSO::_levels)
        .Check([](const LevelsContainerSO& list, tarn::ValueCheck& check) {
            if (list._levels.empty())
                check.Fault("_levels", "the level list needs at least one level");
        });
}
