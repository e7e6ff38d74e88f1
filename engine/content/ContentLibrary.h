#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Runtime.h"

namespace tarn {

class SceneList;
struct ContentDocumentKind;
struct TypeInfo;

// The game's authored content: JSON files under one folder, each an asset, a template or a scene,
// found by path without the ".json" ending ("Prefab/AudioManager", "Scenes/Home"). Files are loaded
// on first use and kept for the run; assets go to the runtime (enabled as they load), templates stay
// here. Every fault of a file is reported at once as "FILE:POINTER: message" and never crashes:
// what failed to decode keeps its default.
//
// File forms:
//   {"kind": "asset", "type": "GameEventSO", "fields": {...}}
//   {"kind": "template", "root": NODE}
//   {"kind": "scene", "roots": [NODE, ...]}
//   {"kind": NAME, ...} of a ContentDocumentKind (ContentDocumentKind.h): expanded into a template
// Files that a GeneratedContentFile claims need not be on disk: they follow from other files.
//   NODE: {"name": "Button", "tag": "Untagged", "active": true, "position": [x, y, z],
//          "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//          "transform": {"type": "RectTransform", "fields": {...}},
//          "components": [{"type": "Image", "enabled": true, "fields": {...}}], "children": [NODE, ...]}
// References: {"asset": path}, {"template": path}, {"object": "Root/Child"[, "component": type]}
// where object paths start at a root of the same template or scene.
class ContentLibrary {
public:
    ContentLibrary(Runtime& runtime, std::filesystem::path root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // Installs the library as the runtime's content service and scene source ("Home" loads
    // "Scenes/Home"); a SceneList file (SceneList.h) gives the runtime its scene list.
    static ContentLibrary& Install(Runtime& runtime, std::filesystem::path root);
    static ContentLibrary* Of(const Runtime& runtime);

    const std::filesystem::path& root() const { return _root; }

    // An asset or template by content path, or nullptr (with a logged reason). Absolute paths and
    // paths that leave the content folder are refused.
    Object* Load(std::string_view path);
    DataAsset* LoadAsset(std::string_view path);
    ObjectTemplate* LoadTemplate(std::string_view path);
    // Adds a scene's objects (dormant) to `scene`; false when the scene file has errors.
    bool BuildScene(const std::string& path, Scene& scene, std::string& error);
    // Loads a content file held in memory, as if `path`.json held `text`; later loads of `path`
    // find it. Its faults join errors(). False, with a logged reason, when the path is not a safe
    // content path or is already loaded.
    bool LoadFromText(std::string_view path, std::string_view text);
    // Reads a loaded template's file again (a designer saved it). When the new text loads without
    // a fault of its own, the template takes its new objects in place, so whatever refers to it
    // builds the new version from then on; with faults nothing changes. Returns the faults.
    ContentErrors ReloadTemplate(const std::string& path);
    // Whether `path` is a template this library has loaded.
    bool HasLoadedTemplate(std::string_view path) const;

    // A content file's JSON as it loads: for a file of a ContentDocumentKind, the template it expands
    // to. Nothing when the file cannot be read or is not JSON.
    const nlohmann::json* Document(std::string_view path);

    // The authored fields of a component or asset as content would write them (references by path).
    nlohmann::json EncodeFields(Object& object) const;

    // Loads every file under the folder and returns all faults, sorted by file. A file whose
    // ending a ContentFileKind claims (skeletons) is checked by that kind; other ".json" files
    // are content.
    ContentErrors CheckAll();
    const ContentErrors& errors() const { return _errors; }
    const TypeInfo* TypeOfAsset(const DataAsset& asset) const;

    // The place on disk of a file of the folder that is not content JSON (a sound), by its path
    // inside the folder ("sounds/click.wav"); empty, with the reason, when the path is not safe,
    // leads out of the folder or names no file.
    std::filesystem::path FilePath(std::string_view path, std::string* reason = nullptr) const;
    // The one rule for every file that content names, under `root`: a safe path, no link that
    // leads out of the folder, a regular file.
    static std::filesystem::path ResolveFile(const std::filesystem::path& root, std::string_view path,
                                             std::string* reason = nullptr);

    // Whether `path` is a safe content path; fills `reason` when it is not.
    static bool IsSafePath(std::string_view path, std::string* reason = nullptr);

private:
    struct ParsedTree;
    struct FileEntry;
    class FileScope;
    class ExpansionScope;

    FileEntry* Open(std::string_view path, std::string* reason);
    FileEntry* Parse(std::string_view path, const std::string& text);
    // Turns a file of a registered document kind into the template it stands for.
    void Expand(FileEntry& file, const ContentDocumentKind& kind);
    // Whether `path` names a file loaded from text or present in the folder.
    bool Knows(const std::string& path) const;
    // The scene list file, loaded once, with a fault when it is there but not a SceneList.
    SceneList* CheckSceneList();
    bool ParseTree(FileEntry& file, const nlohmann::json& roots, const std::string& pointer, ParsedTree& tree);
    void LoadFile(FileEntry& file);
    void Report(FileEntry& file, const std::string& pointer, const std::string& message);
    void Report(FileEntry& file, ContentError error);
    void RunChecks(FileEntry& file, const TypeInfo& type, const Object& object, const std::string& pointer);
    // Records that building `from` builds `spawned` at once (the field at `pointer`); when that
    // closes a loop, one reference of the loop is cut and reported. The flag reads true once cut.
    std::shared_ptr<const bool> AddSpawn(const std::string& from, const std::string& spawned,
                                         const std::string& pointer);

    Runtime& _runtime;
    std::filesystem::path _root;
    std::map<std::string, std::unique_ptr<FileEntry>, std::less<>> _files;
    std::map<const DataAsset*, const TypeInfo*> _assetTypes;
    struct Spawn {
        std::string from;
        std::string spawned;
        std::string pointer;
        bool cut = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Spawn>>> _spawns;
    bool _sceneListChecked = false;
    ContentErrors _errors;
};

}  // namespace tarn
