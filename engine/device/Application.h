#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class Runtime;

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The app as the platform sees it: opening links outside the game, network reachability and the
// target frame rate. One per runtime; the app sets it up, tests install their own.
//
// OpenURL takes only http, https and store links, checks them before anything runs, and starts the
// system opener with the address as a single argument, never through a shell. Every request is kept
// in `urlRequests()` whether it was taken or refused. Launching is off by default so tests and
// headless runs only record.
class Application {
public:
    struct UrlRequest {
        std::string url;
        bool accepted = false;
        // Why a request was refused, or empty.
        std::string reason;
    };

    // The runtime's application; a recording-only one is installed on first use when there is none.
    static Application& Of(Runtime& runtime);

    Application() = default;
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Empty when `url` may be opened, otherwise what is wrong with it.
    static std::string CheckUrl(std::string_view url);

    // True when the address was taken (and, with launching on, the opener was started).
    bool OpenURL(const std::string& url);
    const std::vector<UrlRequest>& urlRequests() const { return _urlRequests; }
    void ClearUrlRequests() { _urlRequests.clear(); }

    void SetLaunchUrls(bool launch) { _launchUrls = launch; }
    bool launchUrls() const { return _launchUrls; }
    // The program started with the address as its only argument, looked up on PATH.
    void SetUrlOpener(std::string program) { _urlOpener = std::move(program); }
    const std::string& urlOpener() const { return _urlOpener; }

    // Blocks until every opener started so far has exited (tests; the game never waits).
    void WaitForOpeners() { Reap(true); }

    void SetInternetReachability(NetworkReachability reachability) { _reachability = reachability; }
    NetworkReachability internetReachability() const { return _reachability; }

    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    int targetFrameRate() const { return _targetFrameRate; }

private:
    bool Launch(const std::string& url, std::string& error);
    void Reap(bool wait);

    std::vector<UrlRequest> _urlRequests;
    // Openers started and not yet reaped.
    std::vector<int> _openers;
    bool _launchUrls = false;
    std::string _urlOpener = "xdg-open";
    NetworkReachability _reachability = NetworkReachability::ViaLocalAreaNetwork;
    int _targetFrameRate = 60;
};

}  // namespace tarn
