#pragma once

#include <memory>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

class UIImageFillAmountImmediate;
namespace Tarn_Audio {
class PlayAudio;
}
namespace Tarn_Time {
class TimeLimited;
}

// The HUD countdown of a timed stage. It starts when the stage's buttons come up, shrinks its bar
// with the remaining time and stops at any answer; when the time runs out the row answers with the
// stage's first wrong answer, so the player sees that answer fail and gets the usual wrong popup.
// Pausing needs nothing here: the countdown runs on scaled time, which the pause panel stops.
// The last seconds tick.
class StageCountdown : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void OnDisable() override;

    // Entry point of the countdown's remaining-time list.
    void In_Time_Remain(float remain);
    // Entry point of the countdown's reached list.
    void In_Time_Up();

    void ShowButtonsChoiceListener(const Tarn_GameEvent::GameEventPayload& data);
    void StopListener(const Tarn_GameEvent::GameEventPayload& data);


private:
    void Hide();

    tarn::Ref<Tarn_Time::TimeLimited> _timeLimited;
    tarn::Ref<UIImageFillAmountImmediate> _fillBar;
    // The answer row is spawned under this object, so it is looked up when needed.
    tarn::Ref<tarn::GameObject> _answerRow;
    tarn::Ref<tarn::GameObject> _countdownHolder;
    // Ticks once a second over the last `_tickSeconds` seconds, so the end is heard coming.
    tarn::Ref<Tarn_Audio::PlayAudio> _tickSound;
    int _tickSeconds = 3;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onStageStartEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onGameResultEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onReplayLevelEvent;
    float _timeLimit = 0;
    int _lastWholeSecond = 0;

    using GameEventData = Tarn_GameEvent::GameEventData;
    std::shared_ptr<GameEventData> _showButtonsChoiceEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _buttonAnswerClickedEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _stageStartEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _gameResultEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _replayLevelEvent = std::make_shared<GameEventData>();
};
