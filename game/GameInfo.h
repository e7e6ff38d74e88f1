/*
 * Holds the game's title as a compile-time constant.
 */
#pragma once

namespace tarn_game {
constexpr const char* kGameTitle = "Tarn";
}
