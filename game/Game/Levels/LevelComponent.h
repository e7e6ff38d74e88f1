#pragma once

#include <memory>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/StageChoiceDataSO.h"
#include "Game/TrackData.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

class StageComponent;

// The root of a level template: walks its stages in order. Each stage start is announced on the
// stage-start channel before the stage's setup runs; the stage's authored content ends it, and the
// stored correctness of the last click decides between the next stage (or the win after the last)
// and the result false. A second chance resumes the stage in play without announcing it again.
class LevelComponent : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    int TotalStage() const { return static_cast<int>(_arrStages.size()); }
    int LevelIndex() const { return _levelIndex; }
    StageComponent* CurrentStage() const { return _currentStage.get(); }
    int CurrentStageIndex() const { return _stageIndex; }

    // Starts (or restarts) at the first stage.
    void PlayLevel();
    // Starts at stage `index` (from 0) instead of the first, for trying a stage out.
    void PlayLevelFromStage(int index);
    // The stage in play, from 0; -1 before the first.
    int StageIndex() const { return _stageIndex; }
    void EndStage();

    void ButtonChoiceClickedListener(const Tarn_GameEvent::GameEventPayload& data);
    void SecondChanceClickedListener(const Tarn_GameEvent::GameEventPayload& data);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Only the first stages are milestones worth counting.
    static constexpr int kTrackedStages = 3;

    void NextStage();
    void LevelCompleted();
    void RaiseGameResult(bool won);

    int _levelIndex = 0;
    std::vector<tarn::Ref<StageComponent>> _arrStages;
    tarn::Ref<StageChoiceDataSO> _stageChoiceData;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onStageStartEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onGameResultEvent;
    tarn::Ref<StageComponent> _currentStage;
    int _stageIndex = -1;
    std::shared_ptr<Tarn_GameEvent::GameEventData> _buttonChoiceClickedEvent =
        std::make_shared<Tarn_GameEvent::GameEventData>();
    std::shared_ptr<Tarn_GameEvent::GameEventData> _secondChanceClickdEvent =
        std::make_shared<Tarn_GameEvent::GameEventData>();
    TrackData _trackData;
};
