#include "Game/LinkOpener.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

void LinkOpener::Open(tarn::Runtime& runtime, const std::string& url) {
    if (LinkOpener* opener = runtime.GetService<LinkOpener>()) {
        opener->OpenURL(url);
        return;
    }
    tarn::Log::Warning("No link opener installed; not opening " + url);
}
