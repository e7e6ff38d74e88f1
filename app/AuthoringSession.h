#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarn {
class RenderBackend;
class Runtime;
}  // namespace tarn

// What a designer asks of a run while writing content: to start straight in a level's stage
// (--level, --stage), and to see saved changes at once (--watch). With --watch a saved content
// file that the game has loaded as a template is read again. When it loads without a fault it
// replaces the old one: the level in play restarts at its stage, or, for a popup's template, the
// popup is made again (and reopened if open). A saved picture is read again. A file with faults
// changes nothing; its FILE:POINTER lines stay on screen (and go to stderr once) until it is mended.
class AuthoringSession {
public:
    struct Options {
        bool watch = false;
        // From 1; 0: none asked.
        int level = 0;
        int stage = 0;
    };

    AuthoringSession(tarn::Runtime& runtime, std::filesystem::path contentDir, Options options);
    ~AuthoringSession();
    AuthoringSession(const AuthoringSession&) = delete;
    AuthoringSession& operator=(const AuthoringSession&) = delete;

    // After each frame.
    void AfterFrame();
    // How the textures of a picture file that changed are dropped from the backends drawing them.
    void SetTextureFileReloader(std::function<void(const std::string& file)> reload) {
        _reloadTextureFile = std::move(reload);
    }
    // Why the asked level could not start (the run ends then); empty otherwise.
    const std::string& refused() const { return _refused; }

    // How often the content folder is looked at for saved files.
    static constexpr std::chrono::milliseconds kScanInterval{200};

private:
    using Stamps = std::map<std::filesystem::path, std::filesystem::file_time_type>;

    void StartAskedStage();
    Stamps ReadStamps() const;
    void Reload(const std::string& contentPath);
    void ReloadPicture(const std::string& contentPath);
    void RestartLevelInPlay();
    std::vector<std::string> FaultLines() const;
    void DrawFaults(tarn::RenderBackend& backend) const;

    tarn::Runtime& _runtime;
    std::filesystem::path _contentDir;
    Options _options;
    bool _startPending = false;
    int _framesWithManager = 0;
    std::string _refused;
    Stamps _stamps;
    std::chrono::steady_clock::time_point _nextScan;
    // The faults of each saved file that could not be applied, by content path.
    std::map<std::string, std::vector<std::string>> _faults;
    int _overlay = 0;
    std::function<void(const std::string& file)> _reloadTextureFile;
};
