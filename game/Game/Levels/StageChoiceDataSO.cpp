/*
 * Registers the shared stage index and answer flag for reflection by name.
 */
#include "Game/Levels/StageChoiceDataSO.h"

TARN_REFLECT(StageChoiceDataSO, "StageChoiceDataSO") {
    type.Field("StageIndex", &StageChoiceDataSO::StageIndex).Field("IsCorrectAnswer", &StageChoiceDataSO::IsCorrectAnswer);
}
