#pragma once

#include "engine/reflect/Reflect.h"

// The marker step of a situation where the answer buttons come up. Its fields are for the
// sequence holding it; Action only reports that the sequence pauses here.
class ShowChoiceButton {
    TARN_REFLECTABLE;

public:
    void Action();

    bool showChoiceButton = false;
    int situationIndex = 0;
};
