/*
 * Sets the home screen's level label and routes the play request, both by the AllLevelsDone test.
 * Start applies it once for the text, while OnPlayClicked applies it anew on each call.
 */
#include "UI/GamePlay/HomeScreen.h"

#include "Utility/StringBuilderUtility.h"

void HomeScreen::Start() {
    if (!levelIndexText) return;
    if (AllLevelsDone()) {
        levelIndexText->SetText(_allLevelsDoneText);
    } else if (lastLevelIndex) {
        levelIndexText->SetText(StringBuilderUtility::AppendJoin({"Level ", lastLevelIndex->Variable() + 1}));
    }
}

void HomeScreen::OnPlayClicked() {
    if (AllLevelsDone()) {
        _onAllLevelsDoneEvent.Invoke();
    } else {
        _onPlayEvent.Invoke();
    }
}

bool HomeScreen::AllLevelsDone() const {
    // Missing references or an empty list count as not done, so play still runs `_onPlayEvent`.
    // With 10 levels the indices run from 0 to 9, and a saved 10 means all are done.
    return _furthestLevel && _levelsContainerSO && _levelsContainerSO->LevelsLength() > 0 &&
           _furthestLevel->Variable() >= _levelsContainerSO->LevelsLength();
}

TARN_REFLECT(HomeScreen, "HomeScreen") {
    type.Field("lastLevelIndex", &HomeScreen::lastLevelIndex)
        .Field("levelIndexText", &HomeScreen::levelIndexText)
        .Field("_furthestLevel", &HomeScreen::_furthestLevel)
        .Field("_levelsContainerSO", &HomeScreen::_levelsContainerSO)
        .Field("_allLevelsDoneText", &HomeScreen::_allLevelsDoneText)
        .Field("_onPlayEvent", &HomeScreen::_onPlayEvent)
        .Field("_onAllLevelsDoneEvent", &HomeScreen::_onAllLevelsDoneEvent)
        .Operation("OnPlayClicked", &HomeScreen::OnPlayClicked);
}
