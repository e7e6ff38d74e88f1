#pragma once

#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/StageChoiceDataSO.h"
#include "Game/Popup/Base/TarnPopup.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

// The "wrong" panel opened after a lost stage. Its continue choice gives a free retry when the loss
// was in the first stage, otherwise the paid retry of "second_chance" when a rewarded video can be
// offered, otherwise a replay of the whole level.
class WrongPopup : public Tarn_Popup::TarnPopup {
    TARN_REFLECTABLE;

public:
    // Shows the MREC; the level hides it again when play resumes.
    void Show(const Tarn_GameEvent::GameEventPayload& data) override;
    void OnShowSecondChance();

private:
    tarn::Ref<BoolVariableSO> _isRewardAdsAvailableFilter;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onReplayLevelEvent;
    tarn::Ref<StageChoiceDataSO> _stageChoiceData;
};
