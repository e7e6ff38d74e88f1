/*
 * Runs a row of answer buttons from events: Start creates the pool, and the handlers bound in
 * OnEnable fill, hide, hint and disarm those buttons. Answer i of a stage is shown by pooled
 * button i, so _arrButtonsChoiceData and _lstButtonsChoice share their index, and Hint relies on
 * that. The scale comes from stored sizes, the button's taken while the pool is made and the
 * holder's by OnRectChangeButtonChoiceHolder, so both must be in place before answers are shown.
 * The result handler works on the button remembered from the last click.
 */
#include "Buttons_Answer/ButtonsAnswerContainer.h"

#include <algorithm>

#include "Buttons_Answer/ButtonAnswer.h"
#include "Events/GameEventUtility.h"
#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

void ButtonsAnswerContainer::Start() { CreatePool(); }

// Measures the button on each instance, since the scale calculation divides by that size; all come
// from one template, so the last measurement stands for them all. With no template, or an amount
// of zero or less, the pool stays empty.
void ButtonsAnswerContainer::CreatePool() {
    _lstButtonsChoice.clear();
    if (!_btnAnswerPrefab) {
        GameLogger::LogError("Button Answer Prefab Is Null");
        return;
    }
    tarn::Transform* holder = _buttonsChoiceHolder ? _buttonsChoiceHolder.get() : nullptr;
    for (int i = 0; i < _amountButtonPool; ++i) {
        tarn::GameObject* made = runtime().Instantiate(*_btnAnswerPrefab, holder, false);
        auto* button = made->GetComponent<ButtonAnswer>();
        // An instance without the component cannot join the pool, and the loop ends because
        // further instances would come from the same template.
        if (!button) {
            GameLogger::LogError("Button Answer Prefab Has No ButtonAnswer");
            runtime().Destroy(made);
            return;
        }
        if (auto* rect = dynamic_cast<tarn::RectTransform*>(&made->transform())) {
            tarn::Rect size = rect->rect();
            _widthButtonChoice = size.width;
            _heightButtonChoice = size.height;
        }
        button->SetButtonStatus(false);
        _lstButtonsChoice.emplace_back(button);
    }
    HideAllButtons();
}

// Reuses the same five records each time, and a channel lists a record at most once, so enabling
// again does not add second subscriptions. Hiding the buttons makes a re-enabled row start blank;
// before the pool exists that call finds nothing to hide.
void ButtonsAnswerContainer::OnEnable() {
    GameEventUtility::SubscribeEvent(*this, _onResultAnswerEvent, _resultAnswerEvent,
                                     GameEventData::Bind<&ButtonsAnswerContainer::ResultAnswerListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                     GameEventData::Bind<&ButtonsAnswerContainer::ButtonAnswerClickedListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onShowButtonsChoiceEvent, _showButtonsChoiceEvent,
                                     GameEventData::Bind<&ButtonsAnswerContainer::ShowButtonsChoiceListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onHintButtonChoiceEvent, _hintButtonChoiceEvent,
                                     GameEventData::Bind<&ButtonsAnswerContainer::HintButtonChoiceListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onReplayLevelEvent, _replayLevelEvent,
                                     GameEventData::Bind<&ButtonsAnswerContainer::ReplayLevelListener>(this));
    HideAllButtons();
}

// Marking is enough to end delivery, because a raise tests the mark before it calls a handler. The
// records stay listed until their channel is next raised.
void ButtonsAnswerContainer::OnDisable() {
    for (auto* record : {&_resultAnswerEvent, &_buttonAnswerClickedEvent, &_showButtonsChoiceEvent,
                         &_hintButtonChoiceEvent, &_replayLevelEvent}) {
        (*record)->isRemovelistener = true;
    }
}

void ButtonsAnswerContainer::OnRectChangeButtonChoiceHolder() {
    if (!_buttonsChoiceHolder) return;
    tarn::Rect size = _buttonsChoiceHolder->rect();
    _widthButtonsChoiceHolder = size.width;
    _heightButtonsChoiceHolder = size.height;
}

void ButtonsAnswerContainer::Hint() {
    GameLogger::Log("Hint Active ", {static_cast<int>(_arrButtonsChoiceData.size())});
    auto correct = std::find_if(_arrButtonsChoiceData.begin(), _arrButtonsChoiceData.end(),
                                [](const ButtonChoiceData& answer) { return answer.IsCorrectAnswer; });
    // Reached when no answer is marked correct or none has been shown yet.
    if (correct == _arrButtonsChoiceData.end()) return;
    const auto index = static_cast<std::size_t>(correct - _arrButtonsChoiceData.begin());
    // With four answers and three pooled buttons, a correct answer at index 3 has no button, so it
    // is only logged.
    if (index < _lstButtonsChoice.size()) {
        if (ButtonAnswer* button = _lstButtonsChoice[index].get()) button->HintVisible(true);
        return;
    }
    GameLogger::Log("Out Range Button Answer  ", {static_cast<int>(index)});
}

void ButtonsAnswerContainer::ShowButtonsChoiceListener(const GameEventPayload& data) {
    const ButtonChoiceArray* answers = data.Get<ButtonChoiceArray>();
    if (!answers) return;
    // Copied before anything runs: a button's callbacks may change the stage's array.
    _arrButtonsChoiceData = *answers;
    const int length = static_cast<int>(_arrButtonsChoiceData.size());
    // Worked out for the full answer count even when the pool is smaller: five answers on three
    // buttons give three buttons sized for five.
    const float scale = CalculatorScaleButtonChoice(length);
    if (length > static_cast<int>(_lstButtonsChoice.size())) {
        GameLogger::LogError("More Answers Than Buttons ", {length});
    }
    const std::size_t shown = std::min(_arrButtonsChoiceData.size(), _lstButtonsChoice.size());
    for (std::size_t i = 0; i < shown; ++i) {
        ButtonAnswer* button = _lstButtonsChoice[i].get();
        if (!button) continue;
        button->transform().SetLocalScale({scale, scale, scale});
        button->SetButtonStatus(_arrButtonsChoiceData[i].IsWatchRewardAds);
        button->gameObject().SetActive(true);
        button->Setup(_arrButtonsChoiceData[i]);
    }
}

// Keeps the clicked button for the later result raise. Disarming includes that button, which stays
// visible, so a second click on it does not answer again.
void ButtonsAnswerContainer::ButtonAnswerClickedListener(const GameEventPayload& data) {
    ButtonAnswer* clicked = data.Get<ButtonAnswer>();
    if (!clicked) return;
    _buttonAnswerClicked = clicked;
    for (const auto& button : _lstButtonsChoice) {
        if (button && button.get() != clicked) button->gameObject().SetActive(false);
    }
    for (const auto& button : _lstButtonsChoice) {
        if (button) button->RemoveAnswerClicked();
    }
}

void ButtonsAnswerContainer::ResultAnswerListener(const GameEventPayload&) {
    if (_buttonAnswerClicked) _buttonAnswerClicked->ResultAnswer();
}

void ButtonsAnswerContainer::HintButtonChoiceListener(const GameEventPayload&) { Hint(); }

void ButtonsAnswerContainer::ReplayLevelListener(const GameEventPayload&) { HideAllButtons(); }

void ButtonsAnswerContainer::HideAllButtons() {
    for (const auto& button : _lstButtonsChoice) {
        if (button) button->gameObject().SetActive(false);
    }
}

// Takes the smaller of two factors so that the row fits the holder in both directions. The length
// - 1 gaps and the side padding are taken off the width unscaled, before the rest is shared out.
// For three buttons 300 wide and 250 high in a holder of 1000 by 200, with spacing 20 and padding
// 10 on each side, the width factor is (1000 - 60) / 900, about 1.04, the height factor is 200 /
// 250 = 0.8, and 0.8 is returned.
float ButtonsAnswerContainer::CalculatorScaleButtonChoice(int length) const {
    float spacing = 0;
    float paddingSides = 0;
    if (_layoutGroup) {
        spacing = _layoutGroup->spacing();
        paddingSides = static_cast<float>(_layoutGroup->padding().left + _layoutGroup->padding().right);
    }
    const float widthScale = (_widthButtonsChoiceHolder - (spacing * static_cast<float>(length - 1) + paddingSides)) /
                             (_widthButtonChoice * static_cast<float>(length));
    const float heightScale = _heightButtonsChoiceHolder / _heightButtonChoice;
    // Nothing caps the result at 1, so small buttons are enlarged to fill the holder.
    return widthScale < heightScale ? widthScale : heightScale;
}

TARN_REFLECT(ButtonsAnswerContainer::ButtonChoiceData, "ButtonChoiceData") {
    using Data = ButtonsAnswerContainer::ButtonChoiceData;
    type.Field("IsCorrectAnswer", &Data::IsCorrectAnswer)
        .Describe("true on the one right answer")
        .Field("IsWatchRewardAds", &Data::IsWatchRewardAds)
        .Describe("the answer plays after a rewarded video (the button carries the video badge)")
        .Field("ChoiceIcon", &Data::ChoiceIcon)
        .Describe("the button's picture")
        .Field("Response", &Data::Response)
        .Describe("what plays when this answer is chosen");
}

// The holder's width and height are registered but the button's are not, since CreatePool measures
// those itself.
TARN_REFLECT(ButtonsAnswerContainer, "ButtonsAnswerContainer") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_amountButtonPool", &ButtonsAnswerContainer::_amountButtonPool)
        .Field("_btnAnswerPrefab", &ButtonsAnswerContainer::_btnAnswerPrefab)
        .Field("_buttonsChoiceHolder", &ButtonsAnswerContainer::_buttonsChoiceHolder)
        .Field("_onButtonAnswerClickedEvent", &ButtonsAnswerContainer::_onButtonAnswerClickedEvent)
        .Field("_onHintButtonChoiceEvent", &ButtonsAnswerContainer::_onHintButtonChoiceEvent)
        .Field("_onResultAnswerEvent", &ButtonsAnswerContainer::_onResultAnswerEvent)
        .Field("_onShowButtonsChoiceEvent", &ButtonsAnswerContainer::_onShowButtonsChoiceEvent)
        .Field("_onReplayLevelEvent", &ButtonsAnswerContainer::_onReplayLevelEvent)
        .Field("_layoutGroup", &ButtonsAnswerContainer::_layoutGroup)
        .Field("_widthButtonsChoiceHolder", &ButtonsAnswerContainer::_widthButtonsChoiceHolder)
        .Field("_heightButtonsChoiceHolder", &ButtonsAnswerContainer::_heightButtonsChoiceHolder)
        .Operation("OnRectChangeButtonChoiceHolder", &ButtonsAnswerContainer::OnRectChangeButtonChoiceHolder)
        .Operation("Hint", &ButtonsAnswerContainer::Hint);
}
