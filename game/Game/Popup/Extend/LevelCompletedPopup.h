#pragma once

#include <string>
#include <vector>

#include "Events/GameEventPayload.h"
#include "Game/Levels/LevelsContainerSO.h"
#include "Game/Popup/Base/TarnPopup.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "engine/skeleton/SkeletonGraphic.h"

// The panel after a won level: one character, picked by how far the player has come, dances one of
// its animations at random; on the last level the "levels_done" popup opens on top shortly after
// and the all-completed flag is saved. Shows the MREC while open.
class LevelCompletedPopup : public Tarn_Popup::TarnPopup {
    TARN_REFLECTABLE;

public:
    struct DanceAnimationData {
        TARN_REFLECTABLE;

    public:
        std::string name;
        int minLevel = 0;
        tarn::Ref<tarn::SkeletonGraphic> CharacterDance;
        std::vector<std::string> AnimationNames;
    };

    static constexpr float kLevelsDoneDelay = 0.4f;

    void Show(const Tarn_GameEvent::GameEventPayload& data) override;
    void Hide(const Tarn_GameEvent::GameEventPayload& data) override;

private:
    void ReturnDefault();
    // The last entry whose minLevel the saved level has reached; the last entry when none has
    // been reached. Null only for an empty list.
    DanceAnimationData* FindCharacterDance();
    tarn::Routine OpenLevelsDonePopup();
    int LastLevelValue() const;

    std::vector<DanceAnimationData> _arrDanceAnimationData;
    tarn::Ref<IntSaveAndLoadSO> _lastLevel;
    tarn::Ref<IntSaveAndLoadSO> _isCompletedAllLevel;
    tarn::Ref<LevelsContainerSO> _levelsContainerSO;
};
