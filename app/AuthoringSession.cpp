/*
 * Starts a run at an asked level and stage and, in watch mode, brings saved content files into the
 * running game. AfterFrame drives both: it retries the start until the game manager has been
 * around long enough, then compares file stamps at kScanInterval and sends changed files down the
 * template or the picture path. A template with faults leaves its lines in _faults, which the
 * overlay draws from on later frames; one without faults clears them and remakes a popup or
 * restarts the level.
 */
#include "AuthoringSession.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "Game/Popup/TarnPopupContainer.h"
#include "Manager/GameManager.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/TextureLibrary.h"
#include "engine/ui/UiSystem.h"

namespace {

namespace fs = std::filesystem;

// The game manager wakes with its scene; the level list it plays from is ready a frame later.
constexpr int kFramesBeforeStart = 2;
constexpr float kFaultFontSize = 26;
constexpr float kFaultGap = 8;
constexpr float kFaultMargin = 16;

}  // namespace

// The first stamps are read here, so files already in the folder count as known and only later
// saves are reloaded. Without watch there are no stamps and no overlay, and _overlay stays 0.
AuthoringSession::AuthoringSession(tarn::Runtime& runtime, fs::path contentDir, Options options)
    : _runtime(runtime), _contentDir(std::move(contentDir)), _options(options) {
    _startPending = _options.level > 0;
    if (_options.watch) {
        _stamps = ReadStamps();
        _nextScan = std::chrono::steady_clock::now() + kScanInterval;
        _overlay = tarn::UiSystem::Of(runtime).AddOverlay(
            [this](tarn::RenderBackend& backend) { DrawFaults(backend); });
    }
}

// A panel across the top of the screen, one fault below the other, each wrapped to the width.
void AuthoringSession::DrawFaults(tarn::RenderBackend& backend) const {
    const std::vector<std::string> lines = FaultLines();
    if (lines.empty())
        return;
    const tarn::Vector2 frame = backend.FrameSize();
    tarn::TextStyle style;
    style.fontSize = kFaultFontSize;
    style.color = {1.0f, 0.85f, 0.8f, 1.0f};
    style.wrap = true;
    const float width = frame.x - 2 * kFaultMargin;
    // The panel lies under the text and must be drawn first, so a first pass measures the lines.
    // Two faults measured 30 high take 38 each with the gap, which makes a panel of 32 + 76 = 108
    // and text starting at 16 and 54.
    std::vector<float> heights;
    float height = kFaultMargin * 2;
    for (const std::string& line : lines) {
        heights.push_back(backend.MeasureText(line, style, width).y + kFaultGap);
        height += heights.back();
    }
    backend.DrawRect({0, 0, frame.x, height}, {0.1f, 0.0f, 0.0f, 0.85f});
    float y = kFaultMargin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        backend.DrawText(lines[i], style, {kFaultMargin, y, width, heights[i]});
        y += heights[i];
    }
}

// The overlay's callback holds this object's address, so it has to go before the object does.
AuthoringSession::~AuthoringSession() {
    if (_overlay)
        tarn::UiSystem::Of(_runtime).RemoveOverlay(_overlay);
}

void AuthoringSession::AfterFrame() {
    if (_startPending)
        StartAskedStage();
    if (!_options.watch || std::chrono::steady_clock::now() < _nextScan)
        return;
    _nextScan = std::chrono::steady_clock::now() + kScanInterval;
    Stamps now = ReadStamps();
    std::vector<std::string> saved;
    // A stamp that differs in either direction counts as a save, so an older copy put over a file
    // is noticed too. A deleted file just drops out and counts as new if it comes back.
    for (const auto& [file, stamp] : now) {
        auto before = _stamps.find(file);
        if (before == _stamps.end() || before->second != stamp)
            saved.push_back(fs::relative(file, _contentDir).generic_string());
    }
    // The new stamps are kept before anything is reloaded, so a file with faults is not tried
    // again at each scan, only after its next save.
    _stamps = std::move(now);
    for (const std::string& relative : saved) {
        // Templates are known by their path without the extension: the five characters of .json
        // come off, so levels/a.json is reloaded as levels/a.
        if (relative.ends_with(".json"))
            Reload(relative.substr(0, relative.size() - 5));
        else
            ReloadPicture(relative);
    }
}

// Runs after each frame until the start has been tried. The frame count goes up only while a
// manager is found, and the pending flag is cleared before the attempt, so a refusal is final.
void AuthoringSession::StartAskedStage() {
    GameManager* manager = _runtime.FindObjectOfType<GameManager>();
    if (!manager || ++_framesWithManager < kFramesBeforeStart)
        return;
    _startPending = false;
    // The options count from 1 and the manager from 0: level 3, stage 2 becomes PlayLevelAt(2, 1),
    // and an unset stage starts at 0.
    _refused = manager->PlayLevelAt(_options.level - 1, _options.stage > 0 ? _options.stage - 1 : 0);
    if (!_refused.empty()) {
        std::fprintf(stderr, "--level %d: %s\n", _options.level, _refused.c_str());
        return;
    }
    std::printf("playing level %d from stage %d\n", _options.level, std::max(1, _options.stage));
    std::fflush(stdout);
}

AuthoringSession::Stamps AuthoringSession::ReadStamps() const {
    Stamps stamps;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(_contentDir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        const std::string extension = file.extension().string();
        if ((extension != ".json" && extension != ".svg" && extension != ".png") ||
            file.filename().string().ends_with(".skeleton.json"))
            continue;
        std::error_code stampError;
        const auto stamp = fs::last_write_time(file, stampError);
        if (!stampError)
            stamps[file] = stamp;
    }
    return stamps;
}

void AuthoringSession::Reload(const std::string& contentPath) {
    tarn::ContentLibrary* library = tarn::ContentLibrary::Of(_runtime);
    // Only what the game has read can change what it shows; other files load as they are when used.
    if (!library || !library->HasLoadedTemplate(contentPath))
        return;
    const tarn::ContentErrors faults = library->ReloadTemplate(contentPath);
    auto* trace = tarn::EventTrace::Of(_runtime);
    if (!faults.empty()) {
        std::vector<std::string>& lines = _faults[contentPath];
        lines.clear();
        for (const auto& fault : faults)
            lines.push_back(fault.ToString());
        std::fprintf(stderr, "%s.json was not applied:\n", contentPath.c_str());
        for (const auto& line : lines)
            std::fprintf(stderr, "  %s\n", line.c_str());
        std::fflush(stderr);
        if (trace)
            trace->Record("content.reload", {{"file", contentPath + ".json"}, {"applied", false}});
        return;
    }
    _faults.erase(contentPath);
    std::printf("%s.json reloaded\n", contentPath.c_str());
    std::fflush(stdout);
    if (trace)
        trace->Record("content.reload", {{"file", contentPath + ".json"}, {"applied", true}});
    // A popup is made again (and reopened if open); any other template may be in the level.
    auto* popups = Tarn_Popup::TarnPopupContainer::Instance();
    const tarn::ObjectTemplate* changed = library->LoadTemplate(contentPath);
    if (!(popups && changed && popups->RemakeFrom(*changed)))
        RestartLevelInPlay();
}

void AuthoringSession::ReloadPicture(const std::string& contentPath) {
    tarn::TextureLibrary& pictures = tarn::TextureLibrary::Of(_runtime);
    const std::string used = pictures.Forget(contentPath);
    // A picture not drawn yet is read as it is when first drawn; one drawn before is read again.
    const std::string file = tarn::ContentLibrary::ResolveFile(pictures.root(), contentPath).string();
    // The file used so far and the one the path resolves to now can differ, so both are dropped;
    // the comparison keeps one file from being dropped twice.
    if (_reloadTextureFile) {
        if (!used.empty())
            _reloadTextureFile(used);
        if (!file.empty() && file != used)
            _reloadTextureFile(file);
    }
    std::printf("%s reloaded\n", contentPath.c_str());
    std::fflush(stdout);
    if (auto* trace = tarn::EventTrace::Of(_runtime))
        trace->Record("content.reload", {{"file", contentPath}, {"applied", true}});
}

// Plays the current level again from its current stage, with a negative stage index taken as 0. A
// refusal here is only printed: _refused stays as it is, since a value there ends the run.
void AuthoringSession::RestartLevelInPlay() {
    GameManager* manager = _runtime.FindObjectOfType<GameManager>();
    const LevelComponent* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level)
        return;
    const std::string refused =
        manager->PlayLevelAt(manager->CurrentLevelIndex(), std::max(0, level->StageIndex()));
    if (!refused.empty())
        std::fprintf(stderr, "cannot restart the level: %s\n", refused.c_str());
}

std::vector<std::string> AuthoringSession::FaultLines() const {
    std::vector<std::string> lines;
    for (const auto& [path, faults] : _faults)
        lines.insert(lines.end(), faults.begin(), faults.end());
    return lines;
}
