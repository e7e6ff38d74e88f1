#pragma once

#include <memory>
#include <vector>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

class ButtonAnswer;

// The answer row at the bottom of the gameplay screen. It creates its buttons once, when first
// started, and reuses them by position: a stage's show-buttons raise fills the first n buttons with
// its answers and scales them so that n fit the holder; a click hides the other buttons and
// disarms all of them; the result raise lets the clicked button play its feedback.
class ButtonsAnswerContainer : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    // One answer of a stage, copied into the button that shows it.
    struct ButtonChoiceData {
        bool IsCorrectAnswer = false;
        bool IsWatchRewardAds = false;
        tarn::Ref<tarn::Sprite> ChoiceIcon;
        tarn::CallbackList<> Response;
    };
    // The payload of the show-buttons channel: raise it with GameEventPayload::Of(array, stage).
    using ButtonChoiceArray = std::vector<ButtonChoiceData>;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Entry point of the holder's size-change callback; nothing else refreshes the stored size.
    void OnRectChangeButtonChoiceHolder();
    // Shows the hint hand on the first correct answer shown last.
    void Hint();

    void ShowButtonsChoiceListener(const Tarn_GameEvent::GameEventPayload& data);
    void ButtonAnswerClickedListener(const Tarn_GameEvent::GameEventPayload& data);
    void ResultAnswerListener(const Tarn_GameEvent::GameEventPayload& data);
    void HintButtonChoiceListener(const Tarn_GameEvent::GameEventPayload& data);
    void ReplayLevelListener(const Tarn_GameEvent::GameEventPayload& data);

    const std::vector<tarn::Ref<ButtonAnswer>>& ButtonsChoice() const { return _lstButtonsChoice; }
    ButtonAnswer* ButtonAnswerClicked() const { return _buttonAnswerClicked.get(); }

private:
    void CreatePool();
    void HideAllButtons();
    float CalculatorScaleButtonChoice(int length) const;

    int _amountButtonPool = 3;
    // The template whose root carries a ButtonAnswer and a RectTransform.
    tarn::Ref<tarn::ObjectTemplate> _btnAnswerPrefab;
    tarn::Ref<tarn::RectTransform> _buttonsChoiceHolder;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onHintButtonChoiceEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onResultAnswerEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onReplayLevelEvent;
    tarn::Ref<tarn::HorizontalLayoutGroup> _layoutGroup;
    float _widthButtonsChoiceHolder = 0;
    float _heightButtonsChoiceHolder = 0;
    tarn::Ref<ButtonAnswer> _buttonAnswerClicked;
    ButtonChoiceArray _arrButtonsChoiceData;
    std::vector<tarn::Ref<ButtonAnswer>> _lstButtonsChoice;
    float _widthButtonChoice = 0;
    float _heightButtonChoice = 0;

    using GameEventData = Tarn_GameEvent::GameEventData;
    std::shared_ptr<GameEventData> _showButtonsChoiceEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _resultAnswerEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _buttonAnswerClickedEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _hintButtonChoiceEvent = std::make_shared<GameEventData>();
    std::shared_ptr<GameEventData> _replayLevelEvent = std::make_shared<GameEventData>();
};
