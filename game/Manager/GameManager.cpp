#include "Manager/GameManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Audio/MusicTrack.h"
#include "Events/GameEventUtility.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Utility/Logger/GameLogger.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

namespace {

// A saved value brought into [low, high]: a value below falls back to `low`, one above to `above`
// (for a level index, the last level rather than the one past the end that the range allows).
// A value that had to change is saved at once, so the warning naming its key comes once.
int Repair(IntSaveAndLoadSO& saved, int low, int high, int above) {
    const int value = saved.Variable();
    if (value >= low && value <= high) return value;
    const int sound = value < low ? low : above;
    tarn::Log::Warning("saved value '" + saved.Key() + "' is " + std::to_string(value) + ", outside " +
                       std::to_string(low) + " to " + std::to_string(high) + "; using " + std::to_string(sound));
    saved.Save(sound);
    return sound;
}

// Kills every tween whose target is `object`, one of its components or anything under it.
void KillTweensUnder(tarn::TweenEngine& tweens, const tarn::GameObject& object) {
    tweens.Kill(object, false);
    for (const auto& component : object.components()) tweens.Kill(*component, false);
    for (const auto& child : object.children()) KillTweensUnder(tweens, *child);
}

}  // namespace

// Before any Start: the home screen shows the saved level when it starts.
void GameManager::Awake() { RestoreProgress(); }

void GameManager::OnEnable() {
    GameEventUtility::SubscribeEvent(*this, _onGameResultEvent, _gameResultEvent,
                                     GameEventData::Bind<&GameManager::GameResultListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onPlayNextLevelEvent, _playNextLevelEvent,
                                     GameEventData::Bind<&GameManager::PlayNextLevelListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onReplayLevelEvent, _replayLevelEvent,
                                     GameEventData::Bind<&GameManager::ReplayLevelListener>(this));
}

void GameManager::OnDisable() {
    if (_onGameResultEvent) _onGameResultEvent->Unsubscribe(_gameResultEvent);
    if (_onPlayNextLevelEvent) _onPlayNextLevelEvent->Unsubscribe(_playNextLevelEvent);
    if (_onReplayLevelEvent) _onReplayLevelEvent->Unsubscribe(_replayLevelEvent);
}

void GameManager::Start() {
    _runLevelOnHierarchy = false;
    if (_lastLevel) _lastLevel->Load();
    if (_isRewardAdsAvailableFilter) _isRewardAdsAvailableFilter->SetVariableCustom(_enableRewardAdsFilter);
}

void GameManager::OnPlayGameToHomeScreen() {
    if (_lastLevel) _currentLevel = _lastLevel->Variable();
    OnPlay();
    _onPlayEvent.Invoke();
}

std::string GameManager::PlayLevelAt(int level, int stage) {
    const int count = _levelsContainerSO ? _levelsContainerSO->LevelsLength() : 0;
    if (!_lastLevel || level < 0 || level >= count)
        return "there is no level " + std::to_string(level + 1) + " (the game has " + std::to_string(count) +
               ")";
    _lastLevel->Save(level);
    _startStage = std::max(0, stage);
    OnPlayGameToHomeScreen();
    return {};
}

void GameManager::RestoreProgress() {
    if (!_lastLevel || !_levelsContainerSO || _levelsContainerSO->LevelsLength() == 0) return;
    const int count = _levelsContainerSO->LevelsLength();
    _lastLevel->Load();
    // One past the end is where a win of the last level leaves the saved level.
    int last = Repair(*_lastLevel, 0, count, count - 1);
    if (!_furthestLevel) return;
    _furthestLevel->Load();
    int furthest = Repair(*_furthestLevel, 0, count, count);
    // Stores from before the furthest level was kept: the saved level and the completed flag tell it.
    int reached = std::max(furthest, last);
    if (_isCompletedAllLevel && _isCompletedAllLevel->Variable() >= 1) reached = count;
    if (reached != furthest) _furthestLevel->Save(furthest = reached);
    // The home screen plays on from the furthest level, whatever was picked from the list before.
    if (last != furthest) _lastLevel->Save(last = furthest);
}

void GameManager::AdvanceProgress() {
    const int next = _currentLevel + 1;
    if (_lastLevel) _lastLevel->Save(next);
    if (_furthestLevel && _furthestLevel->Variable() < next) _furthestLevel->Save(next);
}

void GameManager::KillTweensOfLevelInPlay() {
    auto* tweens = runtime().GetService<tarn::TweenEngine>();
    if (tweens && _currentLevelComponent) KillTweensUnder(*tweens, _currentLevelComponent->gameObject());
}

void GameManager::OnPlay() {
    // Only the level being replaced loses its tweens: a popup fading out over it must still
    // finish its fade and close.
    KillTweensOfLevelInPlay();
    if (!_lastLevel || !_levelsContainerSO) {
        tarn::Log::Error("GameManager: no saved last level or no level list to play from");
        return;
    }
    const int count = _levelsContainerSO->LevelsLength();
    if (count == 0) {
        tarn::Log::Error("GameManager: the level list " + _levelsContainerSO->path() + " holds no level");
        return;
    }
    _currentLevel = Repair(*_lastLevel, 0, count, count - 1);
    if (_currentLevel == count) {
        _currentLevel = count - 1;
        _lastLevel->Save(_currentLevel);
    }
    _prevLevelComponent = _currentLevelComponent;
    StopRoutine(_loading);
    _loading = StartRoutine(LoadLevelRoutine(_levelsContainerSO->Search(_currentLevel)));
    StartRoutine(PlayMusicRoutine());
}

tarn::Routine GameManager::LoadLevelRoutine(tarn::Ref<tarn::ObjectTemplate> levelTemplate) {
    if (!_runLevelOnHierarchy) {
        co_await tarn::WaitForSeconds(_delayedLoadNextLevel);
        _loading = {};
        DestroyPrevious();
        if (levelTemplate) {
            tarn::GameObject* made = runtime().Instantiate(*levelTemplate);
            made->SetActive(true);
            if (LevelComponent* level = made->GetComponent<LevelComponent>()) {
                _currentLevelComponent = level;
                if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("level.load", {{"index", _currentLevel}});
                if (_startStage > 0)
                    level->PlayLevelFromStage(std::exchange(_startStage, 0));
                else
                    level->PlayLevel();
                if (_onPlayLevelEvent) _onPlayLevelEvent->Raise(level);
            } else {
                tarn::Log::Error("GameManager: the level template " + levelTemplate->path +
                                 " has no LevelComponent at its root");
                runtime().Destroy(made);
            }
        }
    }
    co_await tarn::WaitForSeconds(kDestroyPreviousDelay);
    DestroyPrevious();
}

void GameManager::DestroyPrevious() {
    if (_prevLevelComponent) runtime().Destroy(&_prevLevelComponent->gameObject());
}

tarn::Routine GameManager::PlayMusicRoutine() {
    co_await tarn::WaitForSeconds(kMusicDelay);
    Tarn_Audio::MusicTrack::PlayForLevel(_bgmTracks, _currentLevel);
}

void GameManager::GameResultListener(const GameEventPayload& data) {
    const bool* won = data.Get<bool>();
    if (!won) return;
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("level.result", {{"index", _currentLevel}, {"won", *won}});
    if (*won) {
        // Saved before the win callbacks run: the win panel reads it, and a game closed on that
        // panel goes on with the next level.
        AdvanceProgress();
        _onWinGameEvent.Invoke();
    } else if (auto* popups = Tarn_Popup::TarnPopupContainer::Instance()) {
        popups->Show("wrong");
    }
}

void GameManager::PlayNextLevelListener(const GameEventPayload&) { OnPlayGameToHomeScreen(); }

void GameManager::ReplayLevelListener(const GameEventPayload&) { OnPlayGameToHomeScreen(); }

TARN_REFLECT(GameManager, "GameManager") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_enableRewardAdsFilter", &GameManager::_enableRewardAdsFilter)
        .Field("_runLevelOnHierarchy", &GameManager::_runLevelOnHierarchy)
        .Field("_delayedLoadNextLevel", &GameManager::_delayedLoadNextLevel)
        .Field("_bgmTracks", &GameManager::_bgmTracks)
        .Field("_isRewardAdsAvailableFilter", &GameManager::_isRewardAdsAvailableFilter)
        .Field("_levelsContainerSO", &GameManager::_levelsContainerSO)
        .Field("_lastLevel", &GameManager::_lastLevel)
        .Field("_onGameResultEvent", &GameManager::_onGameResultEvent)
        .Field("_onPlayLevelEvent", &GameManager::_onPlayLevelEvent)
        .Field("_onPlayNextLevelEvent", &GameManager::_onPlayNextLevelEvent)
        .Field("_onReplayLevelEvent", &GameManager::_onReplayLevelEvent)
        .Field("_onWinGameEvent", &GameManager::_onWinGameEvent)
        .Field("_onPlayEvent", &GameManager::_onPlayEvent)
        .Field("_furthestLevel", &GameManager::_furthestLevel)
        .Field("_isCompletedAllLevel", &GameManager::_isCompletedAllLevel)
        .Operation("OnPlayGameToHomeScreen", &GameManager::OnPlayGameToHomeScreen)
        .Operation("OnPlay", &GameManager::OnPlay);
}
