/*
 * Logs that the sequence pauses at this step and exposes its two fields to reflection, without
 * reading them.
 */
#include "Game/Action/ShowChoiceButton.h"

#include "Utility/Logger/GameLogger.h"

void ShowChoiceButton::Action() { GameLogger::Log("Level Component Paused Time Line "); }

TARN_REFLECT(ShowChoiceButton, "ShowChoiceButton") {
    type.Field("showChoiceButton", &ShowChoiceButton::showChoiceButton)
        .Field("situationIndex", &ShowChoiceButton::situationIndex);
}
