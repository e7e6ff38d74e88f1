#include "Game/LinkOpener.h"

#include "engine/device/Application.h"
#include "engine/core/Runtime.h"

void LinkOpener::Open(tarn::Runtime& runtime, const std::string& url) {
    if (LinkOpener* opener = runtime.GetService<LinkOpener>()) {
        opener->OpenURL(url);
        return;
    }
    // The platform's own opener: web and store links only, started without a shell.
    tarn::Application::Of(runtime).OpenURL(url);
}
