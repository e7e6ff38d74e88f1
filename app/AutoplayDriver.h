#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTypes.h"

namespace tarn {
class GameObject;
class Runtime;
}  // namespace tarn

// Plays the game through its screen, as a player would: each frame it looks at what is shown and,
// once a target has sat still under the pointer for a moment, taps it at its screen position
// through the normal input path. It reads the scene to find targets but never calls the game.
//
// Targets, in order: the close button of a full-screen ad once it works; the button of the popup on
// top ("ContinueButton" of "wrong"; "WatchButton" of "second_chance" once per showing while it can
// be used, else its "ReplayButton", so a missing or failing video never stalls the run;
// "NextButton" of "level_completed"; the level's "LevelItem" of "level_list" while a level is to be
// picked, found by dragging the list; the back key for any other popup); the play button of the home screen (or
// its "LevelsButton" while a level is to be picked); for a row of answers, with probability hintRate,
// the HUD's hint button first (while free hints are left; after that only every other time, as the
// hint then costs a video); an answer button (the one the hint hand points at, else the right one, or
// a wrong one with probability wrongRate). A watch-video answer is taken like any other; one whose
// video could not be watched is not tried again in that row. While a stage's countdown runs it
// takes no hint and answers without lingering.
class AutoplayDriver {
public:
    struct Options {
        double wrongRate = 0;
        double hintRate = 0;
        // Stop after this many won levels, once the last one's NEXT is taken (the game then has saved
        // the level to go on with); 0: play to the "levels_done" popup.
        int levels = 0;
        // First choose this level (from 1) in the home screen's level list; 0: play the saved level.
        int pickLevel = 0;
        std::uint32_t seed = 0;
    };

    AutoplayDriver(tarn::Runtime& runtime, Options options);

    // Looks at the frame just stepped and queues at most one input for the next.
    void Update();
    bool Finished() const { return _finished; }
    int levelsWon() const { return _levelsWon; }
    // What the driver last did, for reports ("tap ContinueButton at 540,980").
    const std::string& lastAction() const { return _lastAction; }

    // Seconds a target must stay put before it is tapped, and the rest after each input.
    static constexpr double kSettleSeconds = 0.45;
    // A popup is read first: its buttons are tapped only after it has been up this long.
    static constexpr double kPopupSettleSeconds = 1.4;
    static constexpr double kRestSeconds = 0.35;
    // How long a drag is held at its end before the finger lifts.
    static constexpr double kDragHoldSeconds = 0.15;
    // How long a target must stay put while a stage's countdown runs.
    static constexpr double kTimedSettleSeconds = 0.15;

private:
    struct Target {
        tarn::GameObject* object = nullptr;  // null: the back key
        std::optional<tarn::Vector2> screenPoint;  // for a tap not aimed at a UI object (the ad's close button)
        std::string label;
        double settle = kSettleSeconds;
        bool picksLevel = false;
    };

    std::optional<Target> FindTarget();
    std::optional<Target> PopupTarget(const std::string& popupId, tarn::GameObject& popup);
    std::optional<Target> AnswerTarget();
    // The hint button, when this row's hint is to be taken and the button can be tapped.
    std::optional<Target> HintTarget();
    void DecideHint(bool timed);
    bool CountdownRunning() const;
    std::optional<Target> LevelListTarget(tarn::GameObject& popup, int level);
    void DragList(tarn::GameObject& list, int wanted);
    // The object's rectangle in screen points, through the draw item of its own graphic.
    std::optional<tarn::Rect> ScreenRectOf(tarn::GameObject& object) const;
    std::optional<tarn::Vector2> TapPoint(tarn::GameObject& object) const;
    void Act(const Target& target, tarn::Vector2 point);
    void TrackPopups(const std::string& topPopupId);
    double Now() const;
    bool PickingLevel() const { return _options.pickLevel > 0 && !_levelPicked; }

    tarn::Runtime& _runtime;
    Options _options;
    // The engine's own draws, so that a seed plays the same on every standard library.
    tarn::Random _random;
    bool _finished = false;
    int _levelsWon = 0;
    bool _levelPicked = false;
    std::string _topPopupId;
    // WATCH was taken on the "second_chance" popup on top: it is not taken again.
    bool _watchTaken = false;
    // The target being watched and since when it has been the same.
    std::string _candidateKey;
    double _candidateSince = 0;
    double _restUntil = 0;
    // A drag held still at its end, released a moment later, as a finger that places a list
    // rather than flinging it.
    std::optional<tarn::Vector2> _heldDrag;
    double _releaseDragAt = 0;
    // The answer picked for the row on screen, kept until it is tapped.
    tarn::Ref<tarn::GameObject> _chosenAnswer;
    // Per row of answers: whether the hint was decided on and is still to be taken; the watch-video
    // answer tapped last, and those whose video could not be watched.
    bool _hintDecided = false;
    bool _wantHint = false;
    tarn::Ref<tarn::GameObject> _videoAnswerTapped;
    std::vector<tarn::Ref<tarn::GameObject>> _refusedVideoAnswers;
    std::string _lastAction;
};
