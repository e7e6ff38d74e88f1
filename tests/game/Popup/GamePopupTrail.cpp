/*
 * Registers the trail with reflection so authored calls can name Note.
 */
#include "GamePopupTrail.h"

TARN_REFLECT(game_popup_test::GamePopupTrail, "GamePopupTrail") {
    type.Operation("Note", &game_popup_test::GamePopupTrail::Note);
}
