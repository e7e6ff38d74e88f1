#pragma once

#include <string>

namespace tarn {
class Runtime;
}

// Hands a web or store address to the platform (system browser or store app). The engine has no
// open-URL service yet, so the app installs an implementation as a runtime service; without one,
// opening logs the address and does nothing else.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;

    static void Open(tarn::Runtime& runtime, const std::string& url);
};
