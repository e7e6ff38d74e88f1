#pragma once

#include <string>

namespace tarn {
class Runtime;
}

// Hands a web or store address to the platform (system browser or store app): to an opener installed
// as a runtime service when there is one (tests record through it), else to Application::OpenURL.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;

    static void Open(tarn::Runtime& runtime, const std::string& url);
};
