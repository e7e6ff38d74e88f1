#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/analytics/LocalEventStore.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace tarn::testing {

// A wall clock that never moves, for stores that stamp what they write.
inline WallClock FixedWallClock() {
    return [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 54)); };
}

// The stores a session installs as services.
struct ContentServices {
    bool prefs = true;
    bool analytics = true;
};

// A content folder plus the files a running game keeps (preferences, analytics events), all in one
// temporary folder, and a runtime over them. Restart() drops the runtime and opens a new one on the
// same files, as a relaunch of the game would.
class ContentSession {
public:
    using Services = ContentServices;

    explicit ContentSession(Services services = {}) : _services(services) { Restart(); }

    void Write(const std::string& path, const nlohmann::json& document) {
        std::filesystem::path file = ContentRoot() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        WriteFileBytes(file, document.dump(2));
    }

    void Restart() {
        _runtime.reset();
        _runtime = std::make_unique<Runtime>();
        _prefs = nullptr;
        _events = nullptr;
        if (_services.prefs) _prefs = &_runtime->SetService(PreferenceStore::Open(_folder / "prefs.sqlite", FixedWallClock()));
        if (_services.analytics) {
            auto events = LocalEventStore::Open(_folder / "events.sqlite", FixedWallClock());
            _events = events.get();
            _runtime->SetService<AnalyticsSdk>(std::move(events));
        }
        _library = &ContentLibrary::Install(*_runtime, ContentRoot());
    }

    Runtime& runtime() { return *_runtime; }
    PreferenceStore* prefs() { return _prefs; }
    LocalEventStore* events() { return _events; }
    ContentLibrary& library() { return *_library; }
    const TempFolder& folder() const { return _folder; }

    template <class T>
    T* Asset(const std::string& path) {
        return dynamic_cast<T*>(_library->LoadAsset(path));
    }
    GameObject* Instantiate(const std::string& templatePath) {
        ObjectTemplate* found = _library->LoadTemplate(templatePath);
        return found ? _runtime->Instantiate(*found) : nullptr;
    }
    // Every content fault so far, one "FILE:POINTER: message" per line.
    std::string Errors() const {
        std::string lines;
        for (const auto& error : _library->errors()) lines += error.ToString() + "\n";
        return lines;
    }

private:
    std::filesystem::path ContentRoot() const { return _folder / "content"; }

    TempFolder _folder;
    Services _services;
    std::unique_ptr<Runtime> _runtime;
    PreferenceStore* _prefs = nullptr;
    LocalEventStore* _events = nullptr;
    ContentLibrary* _library = nullptr;
};

namespace content {

using json = nlohmann::json;

inline json Asset(const std::string& type, json fields = json::object()) {
    return {{"kind", "asset"}, {"type", type}, {"fields", std::move(fields)}};
}
inline json Component(const std::string& type, json fields = json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}
inline json Node(const std::string& name, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
inline json Template(json root) { return {{"kind", "template"}, {"root", std::move(root)}}; }
inline json AssetRef(const std::string& path) { return {{"asset", path}}; }
inline json ComponentRef(const std::string& objectPath, const std::string& component) {
    return {{"object", objectPath}, {"component", component}};
}
inline json Call(json target, const std::string& operation) { return {{"target", std::move(target)}, {"call", operation}}; }
inline json Call(json target, const std::string& operation, json argument) {
    return {{"target", std::move(target)}, {"call", operation}, {"arg", std::move(argument)}};
}

}  // namespace content

}  // namespace tarn::testing
