/*
 * Looks up the runtime's Screen service and installs a default-built one when it finds none.
 */
#include "engine/device/Screen.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace tarn {

Screen& Screen::Of(Runtime& runtime) {
    if (Screen* screen = runtime.GetService<Screen>()) return *screen;
    return runtime.SetService(std::make_unique<Screen>());
}

}  // namespace tarn
