/*
 * Keeps the row of stage markers in step with the level through five channels. A level raise
 * clears the old row and starts a routine that takes items from a pool and fits the row's width;
 * stage raises then move `_currentStageIndex` along the row. An answer needs two raises in order:
 * the click stores the button, and the result reads it to choose the mark. `_lstAllItem` holds the
 * row in stage order, while `_lstCenterItem` is the pool that owns the reuse.
 */
#include "UI/GamePlay/LevelProgressDisplay.h"

#include "Buttons_Answer/ButtonAnswer.h"
#include "Events/GameEventUtility.h"
#include "Game/Levels/LevelComponent.h"
#include "Game/Levels/StageComponent.h"
#include "Utility/Logger/GameLogger.h"
#include "Utility/StringBuilderUtility.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

void LevelProgressDisplay::OnEnable() {
    GameEventUtility::SubscribeEvent(*this, _onPlayLevelEvent, _playLevelEvent,
                                     GameEventData::Bind<&LevelProgressDisplay::PlayLevelListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onStageStartEvent, _stageStartEvent,
                                     GameEventData::Bind<&LevelProgressDisplay::StageStartListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                     GameEventData::Bind<&LevelProgressDisplay::ButtonAnswerClickedListenrer>(this));
    GameEventUtility::SubscribeEvent(*this, _onResultAnswerEvent, _resultAnswerEvent,
                                     GameEventData::Bind<&LevelProgressDisplay::ResultAnswerListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onSecondChanceClickedEvent, _secondChanceClickedEvent,
                                     GameEventData::Bind<&LevelProgressDisplay::SecondChanceClickedListener>(this));
}

void LevelProgressDisplay::OnDisable() {
    for (auto* record : {&_playLevelEvent, &_stageStartEvent, &_buttonAnswerClickedEvent, &_resultAnswerEvent,
                         &_secondChanceClickedEvent}) {
        (*record)->isRemovelistener = true;
    }
}

void LevelProgressDisplay::SetChildActive(tarn::GameObject& item, int child, bool active) {
    // An item with fewer children than the mark's number is left as it is. There is no lower bound
    // test, so `child` must not be negative.
    if (child < static_cast<int>(item.children().size())) item.children()[static_cast<std::size_t>(child)]->SetActive(active);
}

tarn::GameObject* LevelProgressDisplay::CurrentItem() const {
    // Null means there is no item for this stage, as before the row is built or once the index has
    // run past its end; the listeners then do nothing.
    if (_currentStageIndex < 0 || _currentStageIndex >= static_cast<int>(_lstAllItem.size())) return nullptr;
    return _lstAllItem[static_cast<std::size_t>(_currentStageIndex)].get();
}

void LevelProgressDisplay::PlayLevelListener(const GameEventPayload& data) {
    const LevelComponent* level = data.Get<LevelComponent>();
    if (!level) return;
    _currentStageIndex = 0;
    _totalStage = level->TotalStage();
    // Items are switched off here because RegisterObj reuses only inactive ones. Their marks are
    // cleared too, or a reused item would show the last level's results.
    for (const auto& item : _lstAllItem) {
        if (!item) continue;
        SetChildActive(*item, currentChildProgressItem, false);
        SetChildActive(*item, wrongChildProgressItem, false);
        SetChildActive(*item, correctChildProgressItem, false);
        item->SetActive(false);
    }
    // Empties the row only; the pool keeps its own references to the same items.
    _lstAllItem.clear();
    // The routine reads `_totalStage`, so that must be set first.
    StartRoutine(BuildItemsRoutine());
    if (_startLevelProgressText) _startLevelProgressText->SetText(StringBuilderUtility::Append(level->LevelIndex()));
    if (_nextLevelProgressText) _nextLevelProgressText->SetText(StringBuilderUtility::Append(level->LevelIndex() + 1));
    // The level's shown number is its place in the list: past the list's length there is no next.
    const bool lastLevel = _levelsContainerSO && level->LevelIndex() >= _levelsContainerSO->LevelsLength();
    // With 20 levels, level 19 shows 19 and 20, while level 20 hides the next number and shows the
    // mark. Without a container no level counts as the last.
    if (_nextLevelProgressText) _nextLevelProgressText->gameObject().SetActive(!lastLevel);
    if (_lastLevelMark) _lastLevelMark->SetActive(lastLevel);
}

tarn::Routine LevelProgressDisplay::BuildItemsRoutine() {
    // Without a prefab the row stays empty, so CurrentItem gives null and later raises mark
    // nothing.
    if (!_centerProgresItemPrefab) {
        GameLogger::LogError("Progress Item Prefab Not Found ", {name()});
        co_return;
    }
    for (int i = 0; i < _totalStage; ++i) {
        tarn::GameObject* item = RegisterObj(_lstCenterItem, *_centerProgresItemPrefab);
        // A reused item keeps its old place among its siblings, so each is moved to the end in
        // turn to make the layout follow stage order.
        item->transform().SetAsLastSibling();
        _lstAllItem.emplace_back(item);
        // The first stage is marked here, because StageStartListener steps the index before it
        // marks: the first stage raise after this marks item 1.
        if (i == 0) SetChildActive(*item, currentChildProgressItem, true);
    }
    for (const auto& item : _lstAllItem) {
        if (auto* image = item->GetComponent<tarn::UiImage>()) image->SetNativeSize();
    }
    co_await tarn::WaitForSeconds(kLayoutWait);
    if (!_horizontalLayoutGroup) co_return;
    float width = 0;
    int counted = 0;
    for (const auto& item : _lstAllItem) {
        // Items may have gone during the wait, so empty references add neither width nor a gap.
        if (!item) continue;
        ++counted;
        if (auto* rect = dynamic_cast<tarn::RectTransform*>(&item->transform())) width += rect->rect().width;
    }
    const tarn::RectOffset& padding = _horizontalLayoutGroup->padding();
    // There is one gap fewer than there are items. Three items 40 wide with spacing 10 and padding
    // 5 on both sides give 120 + 20 + 10 = 150.
    width += _horizontalLayoutGroup->spacing() * static_cast<float>(counted - 1) +
             static_cast<float>(padding.left + padding.right);
    if (tarn::RectTransform* row = _horizontalLayoutGroup->rectTransform()) {
        row->SetSizeDelta({width, row->sizeDelta().y});
    }
}

// Returns an active item, taking the first inactive one in the pool and instantiating only when
// there is none. A pool of 3 idle items asked for 5 reuses 3 and makes 2. Entries that are gone or
// marked for destruction are dropped on the way.
tarn::GameObject* LevelProgressDisplay::RegisterObj(std::vector<tarn::Ref<tarn::GameObject>>& items,
                                                    const tarn::ObjectTemplate& prefab) {
    for (std::size_t i = 0; i < items.size();) {
        tarn::GameObject* item = items[i].get();
        if (!item || item->destroyMarked()) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays put, since erasing moves the next entry into this slot.
            continue;
        }
        if (!item->activeInHierarchy()) {
            item->SetActive(true);
            return item;
        }
        ++i;
    }
    tarn::GameObject* made = runtime().Instantiate(prefab, &transform(), false);
    made->SetActive(true);
    items.emplace_back(made);
    return made;
}

void LevelProgressDisplay::StageStartListener(const GameEventPayload& data) {
    // A raise without a stage must not move the index, or later marks would land on the wrong
    // item.
    if (!data.Get<StageComponent>()) return;
    ++_currentStageIndex;
    if (tarn::GameObject* item = CurrentItem()) SetChildActive(*item, currentChildProgressItem, true);
}

void LevelProgressDisplay::ButtonAnswerClickedListenrer(const GameEventPayload& data) {
    // Kept for ResultAnswerListener, which ignores its own payload, so the click has to be raised
    // before the result.
    if (ButtonAnswer* clicked = data.Get<ButtonAnswer>()) _buttonAnswerClicked = clicked;
}

void LevelProgressDisplay::ResultAnswerListener(const GameEventPayload&) {
    tarn::GameObject* item = CurrentItem();
    if (!item || !_buttonAnswerClicked) return;
    const bool correct = _buttonAnswerClicked->GetButtonChoiceData().IsCorrectAnswer;
    // The started mark is left on; the result mark is added to it.
    SetChildActive(*item, correct ? correctChildProgressItem : wrongChildProgressItem, true);
}

// Takes back the result marks but leaves the index alone, so the next result marks the same stage
// again.
void LevelProgressDisplay::SecondChanceClickedListener(const GameEventPayload&) {
    tarn::GameObject* item = CurrentItem();
    if (!item) return;
    SetChildActive(*item, wrongChildProgressItem, false);
    SetChildActive(*item, correctChildProgressItem, false);
}

TARN_REFLECT(LevelProgressDisplay, "LevelProgressDisplay") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_startLevelProgressText", &LevelProgressDisplay::_startLevelProgressText)
        .Field("_nextLevelProgressText", &LevelProgressDisplay::_nextLevelProgressText)
        .Field("_horizontalLayoutGroup", &LevelProgressDisplay::_horizontalLayoutGroup)
        .Field("_onPlayLevelEvent", &LevelProgressDisplay::_onPlayLevelEvent)
        .Field("_onStageStartEvent", &LevelProgressDisplay::_onStageStartEvent)
        .Field("_onButtonAnswerClickedEvent", &LevelProgressDisplay::_onButtonAnswerClickedEvent)
        .Field("_onResultAnswerEvent", &LevelProgressDisplay::_onResultAnswerEvent)
        .Field("_onSecondChanceClickedEvent", &LevelProgressDisplay::_onSecondChanceClickedEvent)
        .Field("_centerProgresItemPrefab", &LevelProgressDisplay::_centerProgresItemPrefab)
        .Field("_levelsContainerSO", &LevelProgressDisplay::_levelsContainerSO)
        .Field("_lastLevelMark", &LevelProgressDisplay::_lastLevelMark);
}
