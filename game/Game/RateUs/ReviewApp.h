#pragma once

#include <string>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/reflect/Reflect.h"

// Opens the store page where the player can review the game.
class ReviewApp : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnRateUsClicked();

private:
    std::string linkRateUsAndroid;
};
