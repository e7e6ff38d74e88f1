#pragma once

#include <string>

#include "Game/Levels/LevelsContainerSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

// Shows the number of the level a play request starts ("Level 1" for the saved index 0), once,
// when first started. Once the furthest level reached is past the last level it shows
// `_allLevelsDoneText` instead, and PLAY (`OnPlayClicked`) runs `_onAllLevelsDoneEvent` (the
// level list) rather than `_onPlayEvent`: there is no next level to play on to.
class HomeScreen : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;
    void OnPlayClicked();
    bool AllLevelsDone() const;

private:
    tarn::Ref<IntSaveAndLoadSO> lastLevelIndex;
    tarn::Ref<tarn::Text> levelIndexText;
    tarn::Ref<IntSaveAndLoadSO> _furthestLevel;
    tarn::Ref<LevelsContainerSO> _levelsContainerSO;
    std::string _allLevelsDoneText = "All done!";
    tarn::CallbackList<> _onPlayEvent;
    tarn::CallbackList<> _onAllLevelsDoneEvent;
};
