#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/reflect/Reflect.h"

// The device back key: closes the top popup unless it forbids the back key; with no popup open,
// or a top popup that forbids it, runs _onNoPopupOpenEvent instead.
class BackButton : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void Awake() override;
    void Update() override;

private:
    void BackButtonPress();

    tarn::CallbackList<> _onNoPopupOpenEvent;
};
