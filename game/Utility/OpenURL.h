#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Opens `_url` in the system's browser: web and store links only, never through a shell.
class OpenURL : public tarn::Component {
    TARN_REFLECTABLE;

public:
    // Content sets the real address; this one only keeps an unset link harmless.
    static constexpr const char* kDefaultUrl = "https://example.com/";

    void OnOpenURL();

private:
    std::string _url = kDefaultUrl;
};
