#include "UI/GamePlay/HomeScreen.h"

#include "Utility/StringBuilderUtility.h"

void HomeScreen::Start() {
    if (!lastLevelIndex || !levelIndexText) return;
    levelIndexText->SetText(StringBuilderUtility::AppendJoin({"Level ", lastLevelIndex->Variable() + 1}));
}

TARN_REFLECT(HomeScreen, "HomeScreen") {
    type.Field("lastLevelIndex", &HomeScreen::lastLevelIndex).Field("levelIndexText", &HomeScreen::levelIndexText);
}
