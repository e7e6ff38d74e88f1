#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "Utility/OpenURL.h"

// Opens `url` in the system's browser (the same opener as OpenURL).
class OpenLink : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnOpenLink();

private:
    std::string url = OpenURL::kDefaultUrl;
};
