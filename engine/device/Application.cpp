#include "engine/device/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace tarn {

namespace {

// Lower-case, each with its "//": a bare "http:" or "market:x" is not a link we open.
constexpr std::array<std::string_view, 4> kAllowed{"http://", "https://", "market://", "itms-apps://"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as a log line can hold it: quoted, control characters escaped, a long one cut short.
std::string Quoted(std::string_view url) {
    constexpr std::size_t kMostShown = 200;
    std::string quoted = "'";
    for (std::size_t i = 0; i < url.size() && i < kMostShown; ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte < 0x20 || byte == 0x7f || byte == '\\' || byte == '\'') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted += url[i];
        }
    }
    if (url.size() > kMostShown) quoted += "...";
    return quoted + "'";
}

}  // namespace

Application& Application::Of(Runtime& runtime) {
    if (Application* application = runtime.GetService<Application>()) return *application;
    return runtime.SetService(std::make_unique<Application>());
}

std::string Application::CheckUrl(std::string_view url) {
    if (url.empty()) return "empty address";
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "control character in address";
        if (byte == ' ') return "space in address";
    }
    // An opener could read a leading dash as an option.
    if (url.front() == '-') return "address starts with '-'";
    for (std::string_view prefix : kAllowed) {
        if (!StartsWithNoCase(url, prefix)) continue;
        if (url.size() == prefix.size()) return "nothing after the scheme";
        return {};
    }
    return "scheme not allowed (http, https, market, itms-apps only)";
}

bool Application::OpenURL(const std::string& url) {
    UrlRequest request{url, false, CheckUrl(url)};
    if (request.reason.empty() && _launchUrls) Launch(url, request.reason);
    request.accepted = request.reason.empty();
    if (!request.accepted) Log::Warning("OpenURL refused " + Quoted(url) + ": " + request.reason);
    _urlRequests.push_back(std::move(request));
    return _urlRequests.back().accepted;
}

Application::~Application() { Reap(false); }

#ifdef __EMSCRIPTEN__
// A page opens links in a new tab; a blocked pop-up is the browser's choice, not a fault.
bool Application::Launch(const std::string& url, std::string& error) {
    (void)error;
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

void Application::Reap(bool) {}
#else
bool Application::Launch(const std::string& url, std::string& error) {
    Reap(false);
    std::string program = _urlOpener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        error = "could not start " + program + ": " + std::strerror(result);
        return false;
    }
    // The opener hands the address on and exits; it is reaped later so the frame never waits on it.
    _openers.push_back(child);
    return true;
}

void Application::Reap(bool wait) {
    std::erase_if(_openers, [wait](int child) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(child, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        return done != 0;
    });
}
#endif

}  // namespace tarn
