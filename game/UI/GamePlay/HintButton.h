#pragma once

#include <cstdint>
#include <memory>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The hint button of the gameplay HUD. It is shown while a row of answers with a right one is up
// and hidden once an answer is picked, the level is replayed or the hint was given. A tap raises the
// hint channel, at the cost of one of the saved free hints while any are left and of a rewarded
// video after that; its face shows the hints left, or the video badge once there are none. A video
// that cannot be watched gives no hint and runs _onVideoFailedEvent, so the player can be told.
// _onVideoStartEvent and _onVideoEndEvent frame the video, so that content can hold the level's
// time (a stage's countdown) while it plays.
class HintButton : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnHintClicked();

    bool IsWaitingForVideo() const { return _isWaitingForVideo; }
    int FreeHints() const;

    void ShowButtonsChoiceListener(const Tarn_GameEvent::GameEventPayload& data);
    void HideListener(const Tarn_GameEvent::GameEventPayload& data);

    void OnEnable() override;
    void OnDisable() override;

private:
    void GiveHint();
    void SetShown(bool shown);
    void RefreshLook();

    tarn::Ref<IntSaveAndLoadSO> _freeHints;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onReplayLevelEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onHintButtonChoiceEvent;
    // The button's own object, shown and hidden; this component sits on a parent that stays active.
    tarn::Ref<tarn::GameObject> _buttonObject;
    tarn::Ref<tarn::Button> _button;
    tarn::Ref<tarn::GameObject> _countHolder;
    tarn::Ref<tarn::Text> _countText;
    tarn::Ref<tarn::GameObject> _videoHolder;
    tarn::CallbackList<> _onHintEvent;
    tarn::CallbackList<> _onVideoFailedEvent;
    tarn::CallbackList<> _onVideoStartEvent;
    tarn::CallbackList<> _onVideoEndEvent;

    bool _isShown = false;
    bool _isWaitingForVideo = false;
    // Counts the answer rows shown, so that a video closed after its row is gone gives nothing.
    std::uint64_t _rowShown = 0;

    using GameEventData = Tarn_GameEvent::GameEventData;
    std::shared_ptr<GameEventData> _showButtonsChoiceEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _buttonAnswerClickedEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _replayLevelEvent = std::make_shared<GameEventData>();
};
