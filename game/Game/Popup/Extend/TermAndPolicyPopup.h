#pragma once

#include <string>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/reflect/Reflect.h"

// The terms-and-policy panel: its open and close animations are authored in the two lists; the
// link button opens the terms page.
class TermAndPolicyPopup : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void Open();
    void Close();
    void OnOpenLink();

private:
    std::string url = "https://tarn.games/terms";
    tarn::CallbackList<> _onOpenEvent;
    tarn::CallbackList<> _onCloseEvent;
};
