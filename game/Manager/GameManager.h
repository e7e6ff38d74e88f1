#pragma once

#include <memory>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/LevelComponent.h"
#include "Game/Levels/LevelsContainerSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/CallbackList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

// Runs the level loop of the gameplay scene: a play request replaces the level in play with a
// fresh instance of the saved level, starts it and its music; the level's result opens the
// "wrong" popup or runs the win callbacks. A win saves the next level at once (a game closed on the
// win panel goes on from there) and raises the furthest level reached, which a pick from the level
// list never lowers; the home screen plays on from that furthest level. A saved level outside the
// list falls back into it, with a warning naming its key.
class GameManager : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPlayGameToHomeScreen();
    void OnPlay();

    // Plays level `level` from its stage `stage` (both from 0) as the level list would, for trying a
    // stage out; the reason when there is no such level or stage.
    std::string PlayLevelAt(int level, int stage);

    LevelComponent* CurrentLevel() const { return _currentLevelComponent.get(); }
    int CurrentLevelIndex() const { return _currentLevel; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static constexpr float kDestroyPreviousDelay = 0.04f;
    static constexpr float kMusicDelay = 0.06f;

    tarn::Routine LoadLevelRoutine(tarn::Ref<tarn::ObjectTemplate> levelTemplate);
    tarn::Routine PlayMusicRoutine();
    void DestroyPrevious();
    void RestoreProgress();
    void AdvanceProgress();
    void KillTweensOfLevelInPlay();

    void GameResultListener(const Tarn_GameEvent::GameEventPayload& data);
    void PlayNextLevelListener(const Tarn_GameEvent::GameEventPayload& data);
    void ReplayLevelListener(const Tarn_GameEvent::GameEventPayload& data);

    bool _enableRewardAdsFilter = false;
    bool _runLevelOnHierarchy = false;
    float _delayedLoadNextLevel = 0.02f;
    std::vector<std::shared_ptr<tarn::AudioClip>> _bgmTracks;
    tarn::Ref<BoolVariableSO> _isRewardAdsAvailableFilter;
    tarn::Ref<LevelsContainerSO> _levelsContainerSO;
    tarn::Ref<IntSaveAndLoadSO> _lastLevel;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onGameResultEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onPlayLevelEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onPlayNextLevelEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onReplayLevelEvent;
    tarn::Ref<LevelComponent> _prevLevelComponent;
    tarn::Ref<LevelComponent> _currentLevelComponent;
    int _currentLevel = 0;
    // The stage the next level load starts at (PlayLevelAt); 0 plays it from the start.
    int _startStage = 0;
    tarn::CallbackList<> _onWinGameEvent;
    tarn::CallbackList<> _onPlayEvent;
    // The furthest level reached (the list's length once every level is won) and the older
    // all-levels-completed flag it is first derived from; both optional.
    tarn::Ref<IntSaveAndLoadSO> _furthestLevel;
    tarn::Ref<IntSaveAndLoadSO> _isCompletedAllLevel;
    std::shared_ptr<Tarn_GameEvent::GameEventData> _gameResultEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    std::shared_ptr<Tarn_GameEvent::GameEventData> _playNextLevelEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    std::shared_ptr<Tarn_GameEvent::GameEventData> _replayLevelEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    // The load still waiting for its delay; a newer request replaces it so that one level results.
    tarn::RoutineHandle _loading;
};
