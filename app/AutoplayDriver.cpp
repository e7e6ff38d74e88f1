/*
 * Plays the game by itself through queued input. Update looks for one target at a time, in the
 * order fullscreen ad, top popup, home screen, answers, and acts once that target has stayed the
 * same for its settle time and the rest after the last action is over. Act queues the tap or key
 * and resets the choices tied to it, which the finders read on the next update. Dragging the level
 * list is the exception: DragList queues its own gesture and Update releases it later. Random
 * choices come from one seeded generator.
 */
#include "AutoplayDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Buttons_Answer/ButtonAnswer.h"
#include "Game/Levels/LevelItem.h"
#include "Game/Popup/Base/TarnPopup.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "UI/GamePlay/HintButton.h"
#include "UI/GamePlay/HomeScreen.h"
#include "Utility/Time/TimeLimited.h"
#include "engine/ads/AdOverlay.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/scroll/ScrollView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace {

tarn::GameObject* FindDescendant(tarn::GameObject& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (!child->activeInHierarchy()) continue;
        if (child->name() == name) return child.get();
        if (tarn::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

template <class T>
void CollectComponents(tarn::GameObject& object, std::vector<T*>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* found = object.GetComponent<T>()) out.push_back(found);
    for (const auto& child : object.children()) CollectComponents(*child, out);
}

std::vector<tarn::GameObject*> RootsOf(const tarn::Runtime& runtime) {
    std::vector<tarn::GameObject*> roots;
    for (const auto& scene : runtime.scenes()) {
        for (const auto& root : scene->roots()) roots.push_back(root.get());
    }
    return roots;
}

bool Interactable(tarn::GameObject& object) {
    auto* button = object.GetComponent<tarn::Button>();
    return button && button->isActiveAndEnabled() && button->IsInteractable();
}

}  // namespace

AutoplayDriver::AutoplayDriver(tarn::Runtime& runtime, Options options)
    : _runtime(runtime), _options(options), _random(options.seed) {}

double AutoplayDriver::Now() const { return _runtime.time().unscaledTime; }

void AutoplayDriver::Update() {
    if (_finished) return;
    // While a drag is held the pointer is still down, so nothing else may be looked for or tapped
    // until it has been released here.
    if (_heldDrag) {
        if (Now() < _releaseDragAt) return;
        tarn::Input& input = tarn::Input::Of(_runtime);
        input.QueuePointerMove(*_heldDrag);
        input.QueuePointerUp(*_heldDrag);
        _heldDrag.reset();
        return;
    }
    std::optional<Target> target = FindTarget();
    // Losing the target for even one update drops the candidate, so its settle time starts over.
    if (_finished || !target) {
        _candidateKey.clear();
        return;
    }
    // The label and the object's address together name the candidate. Two right answers on
    // different buttons are two candidates, and a button whose label changes has to settle again.
    const std::string key = target->label + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(target->object));
    if (key != _candidateKey) {
        _candidateKey = key;
        _candidateSince = Now();
        return;
    }
    if (Now() < _restUntil || Now() - _candidateSince < target->settle) return;
    if (!target->object && !target->screenPoint) {
        Act(*target, {});
        return;
    }
    // A covered object gives no point. The candidate is kept, so the tap goes out on the first
    // update in which the object can be hit, without another wait.
    std::optional<tarn::Vector2> point = target->object ? TapPoint(*target->object) : target->screenPoint;
    if (point) Act(*target, *point);
}

void AutoplayDriver::Act(const Target& target, tarn::Vector2 point) {
    tarn::Input& input = tarn::Input::Of(_runtime);
    if (!target.object && !target.screenPoint) {
        input.QueueKeyDown(tarn::Key::Back);
        _lastAction = "key back (" + target.label + ")";
    } else {
        input.QueueTap(point);
        _lastAction = "tap " + target.label + " at " + std::to_string(std::lround(point.x)) + "," +
                       std::to_string(std::lround(point.y));
    }
    if (tarn::EventTrace* trace = tarn::EventTrace::Of(_runtime)) trace->Record("autoplay", {{"action", _lastAction}});
    if (target.picksLevel) _levelPicked = true;
    // From now on PopupTarget prefers the replay button, until TrackPopups sees a change of the
    // top popup.
    if (target.label == "WatchButton") _watchTaken = true;
    if (target.label == "HintButton") _wantHint = false;
    // Only the latest tap is remembered: AnswerTarget uses it to tell whether a watch-video answer
    // really led to a video.
    _videoAnswerTapped = nullptr;
    if (target.object) {
        if (auto* answer = target.object->GetComponent<ButtonAnswer>(); answer && answer->IsWatchRewardAds()) {
            _videoAnswerTapped = target.object;
        }
    }
    _candidateKey.clear();
    _restUntil = Now() + kRestSeconds;
    _chosenAnswer = nullptr;
}

std::optional<AutoplayDriver::Target> AutoplayDriver::FindTarget() {
    // A fullscreen ad keeps everything else out of reach, so it is handled before the popups.
    // TrackPopups does not run until the ad is gone.
    if (tarn::AdOverlay* overlay = tarn::AdOverlay::Of(_runtime)) {
        if (overlay->FullscreenPixelRect()) {
            std::optional<tarn::Rect> close = overlay->CloseButtonPixelRect();
            if (!close) return std::nullopt;  // the ad plays on; nothing else can be reached
            tarn::Vector2 center{close->x + close->width / 2, close->y + close->height / 2};
            return Target{nullptr, center, "ad close button"};
        }
    }
    std::string topId;
    tarn::GameObject* topPopup = nullptr;
    if (auto* container = Tarn_Popup::TarnPopupContainer::Instance()) {
        if (Tarn_Popup::TarnPopup* popup = container->LastPopup()) {
            topId = popup->PopupId();
            topPopup = &popup->gameObject();
        }
    }
    // This must come before the popup is handled: it may finish the run, and it resets
    // _watchTaken, which PopupTarget reads.
    TrackPopups(topId);
    if (_finished) return std::nullopt;
    if (topPopup) return PopupTarget(topId, *topPopup);
    if (auto* home = _runtime.FindObjectOfType<HomeScreen>()) {
        const char* button = PickingLevel() ? "LevelsButton" : "PlayButton";
        if (tarn::GameObject* found = FindDescendant(home->gameObject(), button)) return Target{found, {}, button};
    }
    return AnswerTarget();
}

// Works on changes only, so a popup counts once however long it stays on top. With levels = 2 the
// second level_completed raises _levelsWon to 2, and the run finishes when that popup goes and no
// other is on top.
void AutoplayDriver::TrackPopups(const std::string& topPopupId) {
    if (topPopupId == _topPopupId) return;
    const bool leftCompleted = _topPopupId == "level_completed";
    _topPopupId = topPopupId;
    _watchTaken = false;
    if (topPopupId == "level_completed") ++_levelsWon;
    if (topPopupId == "levels_done") _finished = true;
    // The last level to play is over once its NEXT has been taken: the game has saved where to go on.
    if (leftCompleted && topPopupId.empty() && _options.levels > 0 && _levelsWon >= _options.levels) _finished = true;
}

// Picks the button that moves the game on for the popups it knows. A known popup whose button is
// absent or not interactable yields no target, so the driver waits; an unknown one gets the Back
// key.
std::optional<AutoplayDriver::Target> AutoplayDriver::PopupTarget(const std::string& popupId, tarn::GameObject& popup) {
    const char* buttonName = nullptr;
    if (popupId == "wrong") buttonName = "ContinueButton";
    if (popupId == "second_chance") {
        tarn::GameObject* watch = FindDescendant(popup, "WatchButton");
        // The video is tried once per showing: after that tap, or when the button cannot be used,
        // replay is chosen.
        buttonName = watch && Interactable(*watch) && !_watchTaken ? "WatchButton" : "ReplayButton";
    }
    if (popupId == "level_completed") buttonName = "NextButton";
    // Without a level to pick, the list was opened by PLAY once every level is done: play level 1.
    if (popupId == "level_list") return LevelListTarget(popup, PickingLevel() ? _options.pickLevel : 1);
    if (!buttonName) return Target{nullptr, {}, "popup " + popupId, kPopupSettleSeconds};
    tarn::GameObject* button = FindDescendant(popup, buttonName);
    if (!button || !Interactable(*button)) return std::nullopt;
    return Target{button, {}, buttonName, kPopupSettleSeconds};
}

// The level counts from 1 and the cells from 0: level 12 is cell 11. Only a tile that can really
// be hit becomes the target; otherwise the list is dragged once the rest time is over, and nothing
// is returned.
std::optional<AutoplayDriver::Target> AutoplayDriver::LevelListTarget(tarn::GameObject& popup, int level) {
    std::vector<LevelItem*> items;
    CollectComponents(popup, items);
    const int wanted = level - 1;
    for (LevelItem* item : items) {
        if (item->cellIndex() != wanted || !Interactable(item->gameObject())) continue;
        if (TapPoint(item->gameObject())) {
            Target target{&item->gameObject(), {}, "level " + std::to_string(level), kSettleSeconds};
            target.picksLevel = true;
            return target;
        }
    }
    // Not on screen (or only partly): drag the list towards it, a gesture at a time.
    if (Now() >= _restUntil) {
        if (auto* list = popup.GetComponentInChildren<tarn::ScrollView>()) DragList(list->gameObject(), wanted);
    }
    return std::nullopt;
}

// Queues one gesture towards the wanted cell, judging the direction from the cells that exist as
// tiles. Nothing is queued when the list is not drawn or has no tiles.
void AutoplayDriver::DragList(tarn::GameObject& list, int wanted) {
    std::vector<LevelItem*> items;
    CollectComponents(list, items);
    int first = -1, last = -1;
    std::optional<tarn::Rect> tile;
    for (LevelItem* item : items) {
        if (first < 0 || item->cellIndex() < first) first = item->cellIndex();
        last = std::max(last, item->cellIndex());
        if (item->cellIndex() == wanted) tile = ScreenRectOf(item->gameObject());
    }
    // The drag starts in the middle of the list's view: a recycled tile waiting out of view would
    // make a grip the list never feels.
    const std::optional<tarn::Rect> grip = ScreenRectOf(list);
    if (!grip || first < 0) return;
    // Items further down the list come into view by dragging up (screen y grows upwards), earlier
    // ones by dragging down. A wanted tile already made but cut off by the view's edge is dragged
    // just far enough in, so the gesture does not carry it past the other edge.
    const float step = tarn::Screen::Of(_runtime).size().y * 0.2f;
    float reach = wanted > last ? step : -step;
    // On a screen 2000 high a step is 400. A tile 200 high whose lower edge is 80 below the view
    // is pulled up by 80 + 50 = 130; one 500 below is held to 400. A tile sticking out at the top
    // gets the same in the other direction.
    if (tile) {
        const float margin = tile->height * 0.25f;
        if (tile->y < grip->y) reach = std::min(step, grip->y - tile->y + margin);
        else if (tile->y + tile->height > grip->y + grip->height)
            reach = -std::min(step, tile->y + tile->height - (grip->y + grip->height) + margin);
    }
    const tarn::Vector2 from{grip->x + grip->width / 2, grip->y + grip->height / 2};
    tarn::Input& input = tarn::Input::Of(_runtime);
    // Only the press and the moves are queued. The release waits in _heldDrag until
    // kDragHoldSeconds have passed, and Update then sends it from the same end point.
    input.QueuePointerDown(from);
    input.QueuePointerMove({from.x, from.y + reach / 2});
    input.QueuePointerMove({from.x, from.y + reach});
    _heldDrag = tarn::Vector2{from.x, from.y + reach};
    _releaseDragAt = Now() + kDragHoldSeconds;
    _lastAction = "drag the level list";
    if (tarn::EventTrace* trace = tarn::EventTrace::Of(_runtime)) trace->Record("autoplay", {{"action", _lastAction}});
    _restUntil = Now() + kRestSeconds;
}

bool AutoplayDriver::CountdownRunning() const {
    std::vector<Tarn_Time::TimeLimited*> countdowns;
    for (tarn::GameObject* root : RootsOf(_runtime)) CollectComponents(*root, countdowns);
    return std::any_of(countdowns.begin(), countdowns.end(), [](const Tarn_Time::TimeLimited* countdown) {
        return countdown->isActiveAndEnabled() && !countdown->paused() && countdown->elapsed() < countdown->timeLimit();
    });
}

// Decides once per question; AnswerTarget clears _hintDecided when no answer is left to tap. The
// second draw happens only if the first succeeds and no free hint is left: a rate of 0.15 then
// comes to 0.15 x 0.5 = 0.075.
void AutoplayDriver::DecideHint(bool timed) {
    _hintDecided = true;
    _wantHint = false;
    auto* hint = _runtime.FindObjectOfType<HintButton>();
    // No draw at all without hints, so that a run with none repeats the choices of one before hints.
    if (!hint || timed || _options.hintRate <= 0) return;
    // A hint that costs a video is taken half as often.
    _wantHint = _random.Value() < _options.hintRate && (hint->FreeHints() > 0 || _random.Value() < 0.5f);
}

std::optional<AutoplayDriver::Target> AutoplayDriver::HintTarget() {
    auto* hint = _runtime.FindObjectOfType<HintButton>();
    if (!hint || hint->IsWaitingForVideo()) return std::nullopt;
    tarn::GameObject* button = FindDescendant(hint->gameObject(), "HintButton");
    if (!button || !Interactable(*button)) return std::nullopt;
    return Target{button, {}, "HintButton"};
}

std::optional<AutoplayDriver::Target> AutoplayDriver::AnswerTarget() {
    std::vector<ButtonAnswer*> answers;
    for (tarn::GameObject* root : RootsOf(_runtime)) CollectComponents(*root, answers);
    // A watch-video answer still armed after its tap, with no video asked for, had none to watch.
    if (ButtonAnswer* tapped = _videoAnswerTapped ? _videoAnswerTapped->GetComponent<ButtonAnswer>() : nullptr) {
        // An answer found refused here is left out of later draws, or the driver could tap it
        // again and again.
        if (!tapped->IsWaitingForVideo() && tapped->IsAnswerArmed() && tapped->IsWatchRewardAds()) {
            _refusedVideoAnswers.push_back(_videoAnswerTapped);
            _videoAnswerTapped = nullptr;
            _chosenAnswer = nullptr;
        }
    }
    auto refused = [&](const ButtonAnswer* answer) {
        return std::any_of(
            _refusedVideoAnswers.begin(), _refusedVideoAnswers.end(),
            [&](const tarn::Ref<tarn::GameObject>& object) { return object.get() == &answer->gameObject(); });
    };
    std::vector<ButtonAnswer*> armed;
    bool waiting = false;
    for (ButtonAnswer* answer : answers) {
        waiting |= answer->IsWaitingForVideo();
        if (answer->IsAnswerArmed() && Interactable(answer->gameObject()) && !refused(answer)) armed.push_back(answer);
    }
    // While a video is awaited nothing is tapped, but the question's state is kept. With no answer
    // left to tap and no video awaited the question is over, so the hint decision and the refused
    // answers are cleared for the next one.
    if (armed.empty() || waiting) {
        if (armed.empty() && !waiting) {
            _hintDecided = _wantHint = false;
            _refusedVideoAnswers.clear();
        }
        _chosenAnswer = nullptr;
        return std::nullopt;
    }
    const bool timed = CountdownRunning();
    if (!_hintDecided) DecideHint(timed);
    if (_wantHint && !timed) {
        if (std::optional<Target> hint = HintTarget()) return hint;
        // The wish is kept while a video is awaited and dropped when the hint cannot be had, so
        // that the next update moves on to an answer.
        if (auto* button = _runtime.FindObjectOfType<HintButton>(); !button || !button->IsWaitingForVideo()) _wantHint = false;
        return std::nullopt;
    }
    // The choice is kept as long as its answer stays armed. A new draw on each update could keep
    // changing the candidate, and none would settle.
    tarn::GameObject* chosen = _chosenAnswer.get();
    bool stillArmed = false;
    for (ButtonAnswer* answer : armed) stillArmed |= &answer->gameObject() == chosen;
    if (!stillArmed) {
        std::vector<ButtonAnswer*> right, wrong, pointed;
        for (ButtonAnswer* answer : armed) {
            (answer->GetButtonChoiceData().IsCorrectAnswer ? right : wrong).push_back(answer);
            if (answer->IsHintVisible()) pointed.push_back(answer);
        }
        // Without wrong answers, or without right ones, there is no draw. With both, a wrongRate
        // of 0.25 picks a wrong one about once in four.
        const bool pickWrong = !wrong.empty() && (right.empty() || _random.Value() < _options.wrongRate);
        // A player who took the hint follows the hand.
        std::vector<ButtonAnswer*>& pool = !pointed.empty() ? pointed : pickWrong ? wrong : right;
        chosen = &pool[static_cast<std::size_t>(_random.Range(0, static_cast<int>(pool.size())))]->gameObject();
        _chosenAnswer = chosen;
    }
    const bool correct = chosen->GetComponent<ButtonAnswer>()->GetButtonChoiceData().IsCorrectAnswer;
    Target target{chosen, {}, correct ? "right answer" : "wrong answer"};
    if (timed) target.settle = kTimedSettleSeconds;
    return target;
}

// Builds a fresh draw list and looks for the object's graphic in it, so an object that is not
// being drawn has no rectangle.
std::optional<tarn::Rect> AutoplayDriver::ScreenRectOf(tarn::GameObject& object) const {
    auto* rect = dynamic_cast<tarn::RectTransform*>(&object.transform());
    auto* graphic = object.GetComponent<tarn::Graphic>();
    if (!rect || !graphic) return std::nullopt;
    tarn::UiDrawList list;
    list.Build(_runtime);
    for (const tarn::UiDrawItem& item : list.items()) {
        if (item.graphic != graphic) continue;
        const tarn::Rect local = rect->rect();
        // The corners may come out in either order, hence min and abs below. In a frame 1000 high,
        // corners at y 100 and 300 give a rectangle that starts at 1000 - 300 = 700 and is 200
        // high.
        const tarn::Vector3 a = item.frameFromLocal.MultiplyPoint({local.x, local.y, 0});
        const tarn::Vector3 b = item.frameFromLocal.MultiplyPoint({local.xMax(), local.yMax(), 0});
        // Frame pixels have y down; screen points y up.
        const float height = list.frameSize().y;
        return tarn::Rect{std::min(a.x, b.x), height - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return std::nullopt;
}

// Gives the centre of the object in screen points. LevelListTarget also uses it to test whether a
// tile is far enough in view to be tapped.
std::optional<tarn::Vector2> AutoplayDriver::TapPoint(tarn::GameObject& object) const {
    std::optional<tarn::Rect> rect = ScreenRectOf(object);
    if (!rect) return std::nullopt;
    const tarn::Vector2 screen{rect->x + rect->width / 2, rect->y + rect->height / 2};
    // Only what the pointer would really hit: not while something covers it or it is still moving in.
    if (tarn::UiSystem::Of(_runtime).ReceiverAt(screen) != &object) return std::nullopt;
    return screen;
}
