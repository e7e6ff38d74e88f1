#pragma once

#include <memory>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/LevelsContainerSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"

class ButtonAnswer;

// The row of stage markers at the top of the gameplay screen, one pooled item per stage of the
// level in play. An item's children 0, 1 and 2 mark the stage as started, answered correctly and
// answered wrongly. The row is rebuilt for every level; items are reused, never destroyed here.
// On the last level of `_levelsContainerSO` the next number, which no level has, gives way to
// `_lastLevelMark`.
class LevelProgressDisplay : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    static constexpr int currentChildProgressItem = 0;
    static constexpr int correctChildProgressItem = 1;
    static constexpr int wrongChildProgressItem = 2;

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<tarn::Ref<tarn::GameObject>>& AllItems() const { return _lstAllItem; }
    const std::vector<tarn::Ref<tarn::GameObject>>& Pool() const { return _lstCenterItem; }
    int CurrentStageIndex() const { return _currentStageIndex; }

private:
    // Lets the layout place the resized items before the row's width is measured.
    static constexpr float kLayoutWait = 0.02f;

    void PlayLevelListener(const Tarn_GameEvent::GameEventPayload& data);
    void StageStartListener(const Tarn_GameEvent::GameEventPayload& data);
    void ButtonAnswerClickedListenrer(const Tarn_GameEvent::GameEventPayload& data);
    void ResultAnswerListener(const Tarn_GameEvent::GameEventPayload& data);
    void SecondChanceClickedListener(const Tarn_GameEvent::GameEventPayload& data);

    tarn::Routine BuildItemsRoutine();
    tarn::GameObject* RegisterObj(std::vector<tarn::Ref<tarn::GameObject>>& items, const tarn::ObjectTemplate& prefab);
    tarn::GameObject* CurrentItem() const;
    static void SetChildActive(tarn::GameObject& item, int child, bool active);

    tarn::Ref<tarn::Text> _startLevelProgressText;
    tarn::Ref<tarn::Text> _nextLevelProgressText;
    tarn::Ref<tarn::HorizontalLayoutGroup> _horizontalLayoutGroup;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onPlayLevelEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onStageStartEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onResultAnswerEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
    tarn::Ref<tarn::ObjectTemplate> _centerProgresItemPrefab;
    int _totalStage = 0;
    int _currentStageIndex = 0;
    tarn::Ref<ButtonAnswer> _buttonAnswerClicked;
    std::vector<tarn::Ref<tarn::GameObject>> _lstAllItem;
    using GameEventData = Tarn_GameEvent::GameEventData;
    std::shared_ptr<GameEventData> _playLevelEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _stageStartEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _buttonAnswerClickedEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _resultAnswerEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _secondChanceClickedEvent = std::make_shared<GameEventData>();
    std::vector<tarn::Ref<tarn::GameObject>> _lstCenterItem;
    tarn::Ref<LevelsContainerSO> _levelsContainerSO;
    tarn::Ref<tarn::GameObject> _lastLevelMark;
};
