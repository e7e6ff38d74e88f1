/*
 * Turns content paths into assets, templates and scenes. Open finds or reads a file, Parse makes
 * its FileEntry and expands the game's own kinds, and LoadFile decodes the entry once, handing
 * object trees to ParseTree. Field codecs reach back through FileScope and may load other files
 * while one is still loading, so entries are registered before they are decoded. Faults gather in
 * _errors through Report, and a faulty part is mostly left out while the rest still loads.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/content/ContentDocumentKind.h"
#include "engine/content/ContentFileKind.h"
#include "engine/content/JsonText.h"
#include "engine/content/SceneList.h"
#include "engine/core/Log.h"
#include "engine/reflect/Codecs.h"
#include "engine/reflect/TypeInfo.h"

namespace tarn {

using json = nlohmann::json;

namespace {

// Deeper trees are cut there: every pass over a tree recurses, and a stack has an end.
constexpr int kMaxDepth = 256;

// The first pass of ParseTree reports any other key of a node as unknown, so a key that the second
// pass learns to read must be added here too.
const char* const kNodeKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "transform", "components", "children"};

bool IsKnownKey(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

}  // namespace

// One decoded component of a node: its type and the apply steps of its fields.
struct ComponentPlan {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    // Each entry holds the field, the type in the base chain that declares it, and the step that
    // writes the decoded value. The declaring type is kept because its fromObject gives the owner
    // pointer that the field's access expects.
    std::vector<std::pair<const FieldInfo*, std::pair<const TypeInfo*, FieldApply>>> fields;
};

// Filled by the two passes of ParseTree. nodeTypes, nodeJson and nodePointers run in parallel and
// share the depth-first index found in paths; a node that is not a JSON object gets no index at
// all. nodeJson points into the file's document, so the document must not change while those
// pointers are in use.
struct ContentLibrary::ParsedTree {
    // Node paths ("Root/Child") to their depth-first index, and each node's component types.
    std::map<std::string, int> paths;
    // For each node, slot 0 is the transform type and slot i + 1 is the type of components[i]. A
    // component whose type is unknown or cannot be made has a null there.
    std::vector<std::vector<const TypeInfo*>> nodeTypes;
    std::vector<const json*> nodeJson;
    std::vector<std::string> nodePointers;
    std::vector<TemplateNode> roots;
};

// One file by content path, from the moment its text is read. An entry can exist without being
// decoded: Open gives it a document and a kind, and LoadFile adds the asset, template or scene.
// The kind stays empty when the text could not be parsed or named no kind.
struct ContentLibrary::FileEntry {
    std::string path;
    std::string kind;
    // Also set for a file that failed before decoding, so that LoadFile leaves it alone and its
    // faults are not reported again.
    bool loaded = false;
    // True while LoadFile is at work on this file further up the stack, which happens when files
    // refer to each other in a ring.
    bool loading = false;
    int errorCount = 0;
    json document;
    // Not owned here: LoadFile hands the asset to the runtime and keeps this pointer to the same
    // object.
    DataAsset* asset = nullptr;
    std::unique_ptr<ObjectTemplate> objectTemplate;
    std::unique_ptr<ParsedTree> scene;
    // For a file expanded from its own kind: places of the expanded document and the places of
    // the file they came from.
    std::vector<std::pair<std::string, std::string>> sourcePointers;
};

// What the field codecs see while one file decodes. They report faults against that file, and
// asking for an asset or template loads it on the spot, so decoding one file can recurse into
// others. A null tree means the file has no objects to refer to, as with an asset.
class ContentLibrary::FileScope final : public LoadScope {
public:
    FileScope(ContentLibrary& library, FileEntry& file, const ParsedTree* tree)
        : _library(library), _file(file), _tree(tree) {}

    void Error(const std::string& pointer, const std::string& message) override { _library.Report(_file, pointer, message); }
    DataAsset* FindAsset(const std::string& path) override { return _library.LoadAsset(path); }
    ObjectTemplate* FindTemplate(const std::string& path) override { return _library.LoadTemplate(path); }
    const TypeInfo* TypeOfAsset(const DataAsset& asset) const override { return _library.TypeOfAsset(asset); }
    bool hasObjects() const override { return _tree != nullptr; }
    int FindNode(const std::string& path) const override {
        if (!_tree) return -1;
        auto found = _tree->paths.find(path);
        return found == _tree->paths.end() ? -1 : found->second;
    }
    // Takes an index that FindNode gave; neither the tree nor the range is tested here, so a -1
    // must be sorted out by the caller first.
    const std::vector<const TypeInfo*>& NodeComponentTypes(int node) const override { return _tree->nodeTypes[node]; }
    std::filesystem::path ContentFile(const std::string& path, std::string& reason) override {
        return _library.FilePath(path, &reason);
    }
    Runtime* runtime() const override { return &_library._runtime; }
    std::shared_ptr<const bool> Spawns(const ObjectTemplate& spawned, const std::string& pointer) override {
        return _library.AddSpawn(_file.path, spawned.path, pointer);
    }

private:
    ContentLibrary& _library;
    FileEntry& _file;
    const ParsedTree* _tree;
};

ContentLibrary::ContentLibrary(Runtime& runtime, std::filesystem::path root) : _runtime(runtime), _root(std::move(root)) {}
ContentLibrary::~ContentLibrary() = default;

// The runtime owns the library as a service, and the resolver set here keeps a plain reference to
// it, so the library has to stay in place for as long as the resolver can be called.
ContentLibrary& ContentLibrary::Install(Runtime& runtime, std::filesystem::path root) {
    auto& library = runtime.SetService(std::make_unique<ContentLibrary>(runtime, std::move(root)));
    runtime.SetSceneResolver([&library](const std::string& name) -> Runtime::SceneBuilder {
        // A scene named "Level_01" is looked for as "Scenes/Level_01". An unknown name gives an
        // empty builder, and the file is not read until the builder runs.
        std::string path = "Scenes/" + name;
        if (!library.Knows(path)) return {};
        return [&library, path](Scene& scene, std::string& error) { return library.BuildScene(path, scene, error); };
    });
    if (SceneList* list = library.CheckSceneList())
        list->ApplyTo(runtime);
    return library;
}

// A missing list is no fault and gives nullptr. A file of the wrong sort is reported once,
// although both Install and CheckAll come through here, and not at all when it already has faults
// of its own, since those explain why there is no list.
SceneList* ContentLibrary::CheckSceneList() {
    if (!Knows(SceneList::kPath))
        return nullptr;
    FileEntry* file = Open(SceneList::kPath, nullptr);
    if (!file)
        return nullptr;
    LoadFile(*file);
    auto* list = dynamic_cast<SceneList*>(file->asset);
    if (!list && !_sceneListChecked && file->errorCount == 0) {
        const TypeInfo* type = file->asset ? TypeOfAsset(*file->asset) : nullptr;
        // Points at what the author has to change: a wrong asset type is a fault of "/type", while
        // a template or scene in this place is a fault of "/kind".
        Report(*file, file->kind == "asset" ? "/type" : "/kind",
               "the scene list must be a SceneList asset, got " +
                   (type ? "a " + type->name + " asset" : "a " + file->kind));
    }
    _sceneListChecked = true;
    return list;
}

ContentLibrary* ContentLibrary::Of(const Runtime& runtime) { return runtime.GetService<ContentLibrary>(); }

// Looks at the text alone and does not touch the disk. It refuses "\" and ":" on each platform,
// because Windows reads them as a separator and a drive mark, and a content path should mean the
// same everywhere.
bool ContentLibrary::IsSafePath(std::string_view path, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (path.empty()) return refuse("empty path");
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        return refuse("absolute paths are refused");
    }
    std::size_t start = 0;
    // The end counts as a start too: for "Levels/" the second round begins at 7, the size of the
    // path, finds an empty part and refuses it. With "<" the trailing slash would pass.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." ) return refuse("paths that leave the content folder are refused");
        if (part.empty() || part == ".") return refuse("empty or '.' path segments are refused");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::filesystem::path ContentLibrary::FilePath(std::string_view path, std::string* reason) const {
    return ResolveFile(_root, path, reason);
}

// Goes from cheap to costly: the text of the path, then where links lead, then whether a regular
// file is there. Each failure returns an empty path and its own reason, and `reason` may be null.
std::filesystem::path ContentLibrary::ResolveFile(const std::filesystem::path& root, std::string_view path,
                                                  std::string* reason) {
    if (!IsSafePath(path, reason)) return {};
    std::filesystem::path file = root / std::string(path);
    // A symbolic link inside the folder must not lead out of it either.
    std::error_code ec;
    // weakly_canonical follows links without needing the whole path to exist, so a missing file
    // can still get to the plainer message further down. An empty root stands for the working
    // directory.
    auto canonicalRoot = std::filesystem::weakly_canonical(root.empty() ? "." : root, ec);
    auto canonicalFile = std::filesystem::weakly_canonical(file, ec);
    // Compared part by part, not as text: "/data/content2/a.json" begins with the text
    // "/data/content", but its part "content2" differs from "content", so it counts as outside.
    auto [rootEnd, fileIt] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonicalFile.begin(), canonicalFile.end());
    if (rootEnd != canonicalRoot.end()) {
        if (reason)
            *reason = "it is a link that leads out of the content folder";
        return {};
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Open compares the reason with "no such file" to decide whether a generated file may
        // stand in, so this wording has to change in both places or in neither.
        if (reason)
            *reason = std::filesystem::exists(file, ec) ? "it is not a file" : "no such file";
        return {};
    }
    return file;
}

// Takes a pointer into the document as it was decoded. For an expanded file that is not the
// document the author wrote, so the pointer is first translated through the places the expander
// mapped.
void ContentLibrary::Report(FileEntry& file, const std::string& pointer, const std::string& message) {
    if (file.sourcePointers.empty()) {
        Report(file, ContentError{file.path + ".json", pointer, message});
        return;
    }
    // A fault in what a file expanded to is reported where the author can mend it.
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& mapped : file.sourcePointers) {
        const std::string& generated = mapped.first;
        // The "/" test keeps whole steps apart: with "/root/children/1" mapped,
        // "/root/children/1/name" is inside it, but "/root/children/10" is not, since its next
        // character is "0".
        const bool inside = pointer.starts_with(generated) &&
                            (pointer.size() == generated.size() || pointer[generated.size()] == '/');
        if (inside && (!best || generated.size() > best->first.size()))
            best = &mapped;
    }
    // No mapped place leaves an empty pointer, which stands for the whole file. By the test below
    // it contains each other pointer, so such a fault is added only when the file has none
    // recorded yet.
    const std::string source = best ? best->second : "";
    // The expansion already named a fault there, in the author's words: one fault, one line.
    auto within = [](const std::string& inner, const std::string& outer) {
        return inner.starts_with(outer) && (inner.size() == outer.size() || inner[outer.size()] == '/');
    };
    for (const auto& earlier : _errors) {
        if (earlier.file == file.path + ".json" && (within(earlier.pointer, source) || within(source, earlier.pointer)))
            return;
    }
    Report(file, ContentError{file.path + ".json", source, message});
}

// The last stop for faults that belong to a file entry: it counts, logs and stores them. The
// pointer is taken as it stands, so callers that already name a place in the author's file, such
// as ExpansionScope, come here directly and skip the translation.
void ContentLibrary::Report(FileEntry& file, ContentError error) {
    ++file.errorCount;
    // Each file loads once, so a fault met while playing is logged once.
    Log::Error(error.ToString());
    _errors.push_back(std::move(error));
}

// Records that `from` spawns `spawned` and cuts one reference when that closes a loop. The cut one
// may be an older reference, so a flag returned by an earlier call can turn true later. With a ->
// b recorded, adding b -> a gives the trail b -> a, a -> b; the reference in "a" sorts first, so
// that one is cut and the loop reads "a -> b -> a".
std::shared_ptr<const bool> ContentLibrary::AddSpawn(const std::string& from, const std::string& spawned,
                                                     const std::string& pointer) {
    auto edge = std::make_shared<Spawn>(Spawn{from, spawned, pointer, false});
    _spawns[from].push_back(edge);
    // The spawns not cut never form a loop, so a walk from `spawned` ends; the new one may close one.
    std::vector<Spawn*> trail{edge.get()};
    std::set<std::string> seen;
    std::function<bool(const std::string&)> reaches = [&](const std::string& at) {
        if (at == from)
            return true;
        // A template reached by two branches is searched once; if it did not lead back to `from`
        // the first time, it will not the second time.
        if (!seen.insert(at).second)
            return false;
        for (const auto& next : _spawns[at]) {
            if (next->cut || next == edge)
                continue;
            // Pushed before the search goes down and popped when that branch fails, so on success
            // the trail holds exactly the references of the loop, with the new one in front.
            trail.push_back(next.get());
            if (reaches(next->spawned))
                return true;
            trail.pop_back();
        }
        return false;
    };
    if (reaches(spawned)) {
        // The same reference is cut whichever file loaded first: the one in the first file by path.
        auto first = std::min_element(trail.begin(), trail.end(), [](const Spawn* a, const Spawn* b) {
            return std::tie(a->from, a->pointer) < std::tie(b->from, b->pointer);
        });
        // Turns the loop so that the reference to cut comes first, which makes the message start
        // at the file it is reported in. The order around the loop stays the same.
        std::rotate(trail.begin(), first, trail.end());
        std::string loop = trail.front()->from;
        for (const Spawn* step : trail)
            loop += " -> " + step->spawned;
        Spawn& cut = *trail.front();
        cut.cut = true;
        if (auto file = _files.find(cut.from); file != _files.end()) {
            Report(*file->second, cut.pointer, "the template spawns itself without end: " + loop);
        }
    }
    // Aliased to the edge: the flag lives as long as the library keeps the edge.
    return std::shared_ptr<const bool>(edge, &edge->cut);
}

// Gives the entry for a path, from memory first, then from disk, then from a generator. The entry
// is parsed but perhaps not decoded, so callers that need its contents go on to LoadFile. A path
// that cannot be opened leaves no entry and is tried again next time, while a file that was read
// but is broken stays as an entry.
ContentLibrary::FileEntry* ContentLibrary::Open(std::string_view path, std::string* reason) {
    if (auto found = _files.find(path); found != _files.end()) return found->second.get();
    if (!IsSafePath(path, reason)) return nullptr;
    std::string missing;
    std::filesystem::path file = ResolveFile(_root, std::string(path) + ".json", &missing);
    if (file.empty()) {
        std::string text;
        // A file on disk wins over a generated one, and only a missing file is generated: a folder
        // of that name or a link that leads out remains a fault.
        if (missing == "no such file" && ContentDocumentKinds::Generate(_root, std::string(path), text))
            return Parse(path, text);
        if (reason) *reason = missing;
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (reason) *reason = "no such file";
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(path, buffer.str());
}

// Enters the text as if it had been read from `path`, so later loads of that path find it without
// going to disk. A path that is already open is refused, because its asset or template may be in
// use. True means that the text was taken; its faults are reported as for any file.
bool ContentLibrary::LoadFromText(std::string_view path, std::string_view text) {
    std::string reason;
    if (_files.find(path) != _files.end()) {
        reason = "it is already loaded";
    } else if (IsSafePath(path, &reason)) {
        LoadFile(*Parse(path, std::string(text)));
        return true;
    }
    Log::Error("content '" + std::string(path) + "' cannot be loaded from text: " + reason);
    return false;
}

bool ContentLibrary::HasLoadedTemplate(std::string_view path) const {
    auto found = _files.find(path);
    return found != _files.end() && found->second->objectTemplate != nullptr;
}

// Puts new contents into a template that is in use, without changing its address. An empty result
// means the new contents are in place; otherwise the old entry is back and the list says why. Only
// faults of this file decide, so a fault in another file loaded along the way does not hold the
// reload back.
ContentErrors ContentLibrary::ReloadTemplate(const std::string& path) {
    ContentErrors faults;
    auto found = _files.find(path);
    if (found == _files.end() || !found->second->objectTemplate) {
        faults.push_back({path + ".json", "", "is not a loaded template"});
        return faults;
    }
    // The file is read as new beside the one in use, which stays until the new one proves sound.
    std::unique_ptr<FileEntry> current = std::move(found->second);
    // Without this Open would find the old entry and read nothing. The entry was moved to
    // `current` first, so erasing it here does not destroy the template.
    _files.erase(found);
    // _errors only grows, so the faults of this reload are those from this position on.
    const std::size_t known = _errors.size();
    std::string reason;
    FileEntry* fresh = Open(path, &reason);
    if (fresh)
        LoadFile(*fresh);
    const std::string file = path + ".json";
    for (std::size_t i = known; i < _errors.size(); ++i) {
        if (_errors[i].file == file)
            faults.push_back(_errors[i]);
    }
    if (!fresh)
        faults.push_back({file, "", reason});
    else if (faults.empty() && !fresh->objectTemplate)
        faults.push_back({file, "/kind", "is no longer a template"});
    if (faults.empty()) {
        // The new root goes into the old ObjectTemplate, which then replaces the one in the new
        // entry. Pointers handed out earlier therefore see the new contents, and the rest of the
        // old entry goes away with `current`.
        current->objectTemplate->root = std::move(fresh->objectTemplate->root);
        fresh->objectTemplate = std::move(current->objectTemplate);
        return faults;
    }
    // The new entry must go first, since emplace does not replace an existing key. Erasing does
    // nothing when Open failed and added no entry.
    _files.erase(path);
    _files.emplace(path, std::move(current));
    return faults;
}

// Answers without reading: an entry already open or something on disk under that name is enough,
// whether or not it will load. With the error code a disk failure reads as not known instead of
// throwing.
bool ContentLibrary::Knows(const std::string& path) const {
    if (!IsSafePath(path)) return false;
    std::error_code ec;
    return _files.find(path) != _files.end() || std::filesystem::exists(_root / (path + ".json"), ec);
}

// Registers the entry before looking at the text, so a broken file has an entry as well and is not
// read and reported again on each use. The return value is never null; whether the text was usable
// shows in the entry.
ContentLibrary::FileEntry* ContentLibrary::Parse(std::string_view path, const std::string& text) {
    auto entry = std::make_unique<FileEntry>();
    entry->path = std::string(path);
    FileEntry* opened = entry.get();
    _files.emplace(entry->path, std::move(entry));
    ContentErrors faults;
    bool parsed = ParseJsonText(text, opened->path + ".json", opened->document, faults);
    for (auto& fault : faults)
        Report(*opened, std::move(fault));
    if (!parsed) {
        opened->loaded = true;
        return opened;
    }
    if (!opened->document.is_object() || !opened->document.contains("kind") || !opened->document["kind"].is_string()) {
        Report(*opened, "/kind", "expected \"kind\": \"asset\", \"template\" or \"scene\"");
        opened->loaded = true;
        return opened;
    }
    opened->kind = opened->document["kind"].get<std::string>();
    // Looked up ahead of the built-in names, because Expand turns the entry into a template and
    // the test for unknown kinds below would refuse the kind's own name.
    if (const ContentDocumentKind* own = ContentDocumentKinds::Find(opened->kind)) {
        Expand(*opened, *own);
        return opened;
    }
    if (opened->kind != "asset" && opened->kind != "template" && opened->kind != "scene") {
        Report(*opened, "/kind", "unknown kind '" + opened->kind + "', expected \"asset\", \"template\" or \"scene\"");
        opened->loaded = true;
    }
    return opened;
}

// What an expander sees of the library. Its faults already name places in the author's file, so
// they take the Report that leaves pointers as they are, while MapPointer fills the table that
// translates faults found after the expansion.
class ContentLibrary::ExpansionScope final : public ContentExpansion {
public:
    ExpansionScope(ContentLibrary& library, FileEntry& file) : _library(library), _file(file) {}

    void Error(const std::string& pointer, const std::string& message) override {
        _library.Report(_file, ContentError{_file.path + ".json", pointer, message});
    }
    void MapPointer(std::string generated, std::string source) override {
        _file.sourcePointers.emplace_back(std::move(generated), std::move(source));
    }
    const std::filesystem::path& root() const override { return _library._root; }
    const std::string& path() const override { return _file.path; }

private:
    ContentLibrary& _library;
    FileEntry& _file;
};

void ContentLibrary::Expand(FileEntry& file, const ContentDocumentKind& kind) {
    ExpansionScope scope(*this, file);
    json expanded;
    try {
        kind.expand(file.document, expanded, scope);
    } catch (const std::exception& error) {
        // An expander is written against any file, but a slip there must not take the game down.
        scope.Error("", "the " + kind.name + " file cannot be expanded: " + error.what());
        // Drops whatever was written before the exception, so that half a document is not loaded
        // as a template.
        expanded = nullptr;
    }
    // Set even when the expansion fails: LoadTemplate then accepts the file and returns a null
    // template, and its entry counts as loaded, so nothing tries to decode the author's form.
    file.kind = "template";
    if (!expanded.is_object()) {
        file.loaded = true;
        return;
    }
    // Replaced only now, since the expander reads file.document as its input until it returns.
    // From here on the file is handled like a template written by hand.
    file.document = std::move(expanded);
}

// Prefers the type noted when the library made the asset and asks the registry about assets it did
// not load.
const TypeInfo* ContentLibrary::TypeOfAsset(const DataAsset& asset) const {
    auto found = _assetTypes.find(&asset);
    return found == _assetTypes.end() ? TypeRegistry::Instance().TypeOf(asset) : found->second;
}

// Opens the file just to learn its kind, then hands over to the typed loader, whose own Open finds
// the entry in memory. A scene or a broken file gives nullptr and a log line.
Object* ContentLibrary::Load(std::string_view path) {
    std::string reason;
    FileEntry* file = Open(path, &reason);
    if (!file) {
        Log::Error("content '" + std::string(path) + "' cannot be loaded: " + reason);
        return nullptr;
    }
    if (file->kind == "asset") return LoadAsset(path);
    if (file->kind == "template") return LoadTemplate(path);
    Log::Error("content '" + std::string(path) + "' is a " + (file->kind.empty() ? "broken file" : file->kind) +
               ", not an asset or template");
    return nullptr;
}

// When the asset is still being decoded further up the stack, LoadFile returns at once and this
// gives the object with its fields not yet set. That is enough for a reference and is what lets
// assets form a ring.
DataAsset* ContentLibrary::LoadAsset(std::string_view path) {
    FileEntry* file = Open(path, nullptr);
    if (!file || file->kind != "asset") return nullptr;
    LoadFile(*file);
    return file->asset;
}

// Like LoadAsset, this can return a template that is still loading, whose root is filled in later
// at the same address. Code that decodes a reference may keep the pointer but should not look into
// the root yet.
ObjectTemplate* ContentLibrary::LoadTemplate(std::string_view path) {
    FileEntry* file = Open(path, nullptr);
    if (!file || file->kind != "template") return nullptr;
    LoadFile(*file);
    return file->objectTemplate.get();
}

namespace {

// Decodes the "fields" object of a component or asset of type `type` into apply steps.
void DecodeFields(const TypeInfo& type, const json& fields, const std::string& pointer, LoadScope& scope, ComponentPlan& plan) {
    if (!fields.is_object()) {
        scope.Error(pointer, "expected an object of fields, got " + JsonKindName(fields));
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A key may hold "/" or "~", which have a meaning of their own in a JSON pointer, so it is
        // escaped before it becomes a step of one.
        std::string at = pointer + "/" + EscapePointerToken(it.key());
        const TypeInfo* declaring = nullptr;
        const FieldInfo* field = type.FindField(it.key(), &declaring);
        if (!field) {
            scope.Error(at, "unknown field '" + it.key() + "' of " + type.name);
            continue;
        }
        FieldApply apply = field->codec->Decode(it.value(), scope, at);
        // An empty step means there is nothing to write, and the field keeps what the factory gave
        // it. The other fields are still decoded.
        if (apply) plan.fields.push_back({field, {declaring, std::move(apply)}});
    }
}

// Walks the base chain as RunChecks does, so a type with no rules of its own still counts when a
// base has some. ParseTree asks this before it builds a component just to check it.
bool HasChecks(const TypeInfo& type) {
    for (const TypeInfo* at = &type; at; at = at->base) {
        if (!at->checks.empty())
            return true;
    }
    return false;
}

// Runs the decoded steps on a made object. The plan is not changed, so one plan can fill any
// number of instances, each with its own context.
void ApplyFields(const ComponentPlan& plan, Object& target, InstantiationContext& context) {
    for (const auto& [field, step] : plan.fields) {
        // Structured bindings cannot be captured by clang 14's lambdas.
        const FieldApply& apply = step.second;
        // Each field needs the pointer of the type that declares it, which can differ from field
        // to field when some come from a base.
        void* owner = step.first->fromObject(&target);
        field->access(owner, [&](void* value) { apply(value, context); });
    }
}

}  // namespace

// Runs the rules of the type and then those of its bases on an object whose fields are already
// applied. A rule names just the field: "speed" under "/components/0/fields" is reported at
// "/components/0/fields/speed".
void ContentLibrary::RunChecks(FileEntry& file, const TypeInfo& type, const Object& object,
                               const std::string& pointer) {
    class FieldsCheck final : public ValueCheck {
    public:
        FieldsCheck(ContentLibrary& library, FileEntry& file, const std::string& pointer)
            : _library(library), _file(file), _pointer(pointer) {}
        void Fault(const std::string& field, const std::string& message) override {
            _library.Report(_file, _pointer + "/" + field, message);
        }
        bool HasContent(const std::string& path) const override { return _library.Knows(path); }

    private:
        ContentLibrary& _library;
        FileEntry& _file;
        const std::string& _pointer;
    };
    FieldsCheck check(*this, file, pointer);
    for (const TypeInfo* at = &type; at; at = at->base) {
        for (const auto& rule : at->checks)
            rule(object, check);
    }
}

// Builds the template nodes of a tree in two passes, since a field may refer to a node that comes
// later in the file. The first pass gives each node an index, a path and its types; the second
// decodes fields against that. False means `roots` was not an array; other faults are reported and
// the tree is built without the faulty parts.
bool ContentLibrary::ParseTree(FileEntry& file, const json& roots, const std::string& pointer, ParsedTree& tree) {
    FileScope typesOnly(*this, file, nullptr);
    const TypeInfo* transformType = TypeRegistry::Instance().Find("Transform");
    // Pass one: paths and component types, so that references may point at any node.
    std::function<void(const json&, const std::string&, const std::string&, int)> collect =
        [&](const json& node, const std::string& at, const std::string& parentPath, int depth) {
            if (!node.is_object()) {
                Report(file, at, "expected an object node, got " + JsonKindName(node));
                return;
            }
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (std::none_of(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return it.key() == k; })) {
                    Report(file, at + "/" + EscapePointerToken(it.key()), "unknown key '" + it.key() + "' in an object node");
                }
            }
            // The test with contains has to come first: on a const json, operator[] requires the
            // key to be there.
            std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
            if (name.empty()) Report(file, at + "/name", "an object node needs a non-empty \"name\"");
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            int index = static_cast<int>(tree.nodeJson.size());
            // emplace keeps the first node, so references to a shared path resolve to that one.
            // The second still gets an index and is built.
            if (!tree.paths.emplace(path, index).second) {
                Report(file, at + "/name", "two objects share the path '" + path + "'");
            }
            tree.nodeJson.push_back(&node);
            tree.nodePointers.push_back(at);
            std::vector<const TypeInfo*> types;
            // An unknown transform type is reported and the node falls back to the plain
            // Transform, so the node and its children are not lost.
            const TypeInfo* nodeTransform = transformType;
            if (node.contains("transform")) {
                const json& t = node["transform"];
                std::string typeName = t.is_object() && t.contains("type") && t["type"].is_string() ? t["type"].get<std::string>() : "Transform";
                const TypeInfo* found = TypeRegistry::Instance().Find(typeName);
                if (!found || !transformType || !found->IsA(*transformType) || !found->factory) {
                    Report(file, at + "/transform/type", "unknown transform type '" + typeName + "'");
                } else {
                    nodeTransform = found;
                }
            }
            // The transform goes in first even when it is null, because the second pass looks for
            // components[i] in slot i + 1.
            types.push_back(nodeTransform);
            if (node.contains("components")) {
                const json& components = node["components"];
                if (!components.is_array()) {
                    Report(file, at + "/components", "expected an array of components, got " + JsonKindName(components));
                } else {
                    for (std::size_t i = 0; i < components.size(); ++i) {
                        const json& c = components[i];
                        std::string cat = at + "/components/" + std::to_string(i);
                        std::string typeName = c.is_object() && c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
                        const TypeInfo* found = TypeRegistry::Instance().Find(typeName);
                        if (!found || found->category != TypeCategory::Component || !found->factory) {
                            Report(file, cat + "/type", typeName.empty() ? "a component needs a \"type\"" : "unknown component type '" + typeName + "'");
                        }
                        types.push_back(found && found->category == TypeCategory::Component && found->factory ? found : nullptr);
                    }
                }
            }
            // Stored before the children are visited, as the JSON and the pointer were, so that
            // the same index fits all three lists.
            tree.nodeTypes.push_back(std::move(types));
            if (node.contains("children")) {
                const json& children = node["children"];
                if (!children.is_array()) {
                    Report(file, at + "/children", "expected an array of object nodes, got " + JsonKindName(children));
                } else if (depth + 1 >= kMaxDepth && !children.empty()) {
                    // Roots have depth 0, so a node at depth 255 is on the 256th level and is the
                    // deepest one kept. Its children are left out; the node itself stays.
                    Report(file, at + "/children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
                } else {
                    for (std::size_t i = 0; i < children.size(); ++i) collect(children[i], at + "/children/" + std::to_string(i), path, depth + 1);
                }
            }
        };
    if (!roots.is_array()) {
        Report(file, pointer, "expected an array of object nodes, got " + JsonKindName(roots));
        return false;
    }
    // A template's single root sits at `pointer` itself; a scene's roots are numbered under it.
    const bool singleRoot = pointer == "/root";
    for (std::size_t i = 0; i < roots.size(); ++i) collect(roots[i], singleRoot ? pointer : pointer + "/" + std::to_string(i), "", 0);

    // Pass two: decode every field against the whole tree, then build the template nodes.
    FileScope scope(*this, file, &tree);
    // Counts nodes in the order of the first pass, which is how a node finds its pointer and types
    // again.
    int nextIndex = 0;
    std::function<TemplateNode(const json&, int)> build = [&](const json& node, int depth) {
        int index = nextIndex++;
        TemplateNode out;
        // Held across the recursion into children; the lists do not grow in this pass, so the
        // references stay valid.
        const std::string& at = tree.nodePointers[index];
        const auto& types = tree.nodeTypes[index];
        // Not value("name", ""): that throws on a name that is not a string (reported in pass one).
        out.name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
        // A missing key leaves the default of TemplateNode alone, and a value the decoder turns
        // down is reported at its own place while the other keys are still read.
        auto readValue = [&](const char* key, auto& target, auto decoder) {
            if (!node.contains(key)) return;
            if (!decoder(node[key], target)) Report(file, at + "/" + key, std::string("unexpected value for \"") + key + "\"");
        };
        readValue("tag", out.tag, [](const json& v, std::string& t) { return v.is_string() ? (t = v.get<std::string>(), true) : false; });
        readValue("active", out.active, [](const json& v, bool& t) { return v.is_boolean() ? (t = v.get<bool>(), true) : false; });
        readValue("position", out.localPosition, [](const json& v, Vector3& t) { return codec_detail::ReadVector(v, &t.x, 3, 2); });
        readValue("scale", out.localScale, [](const json& v, Vector3& t) {
            // Set before reading, so z is 1 if the read leaves it alone.
            t.z = 1;
            return codec_detail::ReadVector(v, &t.x, 3, 2);
        });
        Vector3 euler;
        readValue("rotation", euler, [](const json& v, Vector3& t) { return codec_detail::ReadVector(v, &t.x, 3, 1); });
        // Files give the rotation as Euler angles while the node keeps a quaternion. Without a
        // "rotation" key the default vector is converted.
        out.localRotation = Quaternion::Euler(euler);

        // Null only when the registry has no "Transform" at all; the node then gets neither a
        // create nor a configure step for it.
        if (const TypeInfo* transformType = types[0]) {
            auto plan = std::make_shared<ComponentPlan>();
            plan->type = transformType;
            if (node.contains("transform") && node["transform"].is_object()) {
                const json& t = node["transform"];
                for (auto it = t.begin(); it != t.end(); ++it) {
                    if (it.key() != "type" && it.key() != "fields") Report(file, at + "/transform/" + it.key(), "unknown key '" + it.key() + "' in a transform");
                }
                if (t.contains("fields")) DecodeFields(*transformType, t["fields"], at + "/transform/fields", scope, *plan);
            }
            // The plain Transform needs no create step, so the function stays empty for it and is
            // set just for derived types.
            if (transformType->name != "Transform") {
                out.createTransform = [transformType] {
                    // The cast relies on the first pass, which accepts a type here only when it
                    // derives from Transform and has a factory.
                    return std::unique_ptr<Transform>(static_cast<Transform*>(transformType->factory().release()));
                };
            }
            if (!plan->fields.empty()) {
                out.configureTransform = [plan](Transform& transform, InstantiationContext& context) { ApplyFields(*plan, transform, context); };
            }
        }
        if (node.contains("components") && node["components"].is_array()) {
            const json& components = node["components"];
            for (std::size_t i = 0; i < components.size(); ++i) {
                const TypeInfo* type = types[i + 1];
                // A component that cannot be made keeps its place, so later components keep the
                // slots their references were resolved to.
                if (!type) {
                    out.components.emplace_back();
                    continue;
                }
                const json& c = components[i];
                std::string cat = at + "/components/" + std::to_string(i);
                // Shared by the create and configure steps below, which keep it alive after this
                // call for as long as the template node holds them.
                auto plan = std::make_shared<ComponentPlan>();
                plan->type = type;
                for (auto it = c.begin(); it != c.end(); ++it) {
                    if (!IsKnownKey(it.key(), {"type", "enabled", "fields"})) Report(file, cat + "/" + it.key(), "unknown key '" + it.key() + "' in a component");
                }
                if (c.contains("enabled")) {
                    if (c["enabled"].is_boolean()) plan->enabled = c["enabled"].get<bool>();
                    else Report(file, cat + "/enabled", "expected a boolean, got " + JsonKindName(c["enabled"]));
                }
                if (c.contains("fields")) DecodeFields(*type, c["fields"], cat + "/fields", scope, *plan);
                TemplateComponent component;
                component.create = [type, plan] {
                    auto made = std::unique_ptr<Component>(static_cast<Component*>(type->factory().release()));
                    // The plan starts as enabled, so a component with no "enabled" key, or with
                    // one that is not a boolean, stays as its factory made it.
                    if (!plan->enabled) made->SetEnabled(false);
                    return made;
                };
                component.configure = [plan](Component& made, InstantiationContext& context) { ApplyFields(*plan, made, context); };
                // The rules need a real object, so one is made, filled and dropped again. Types
                // without rules are spared that, and a fault found here does not keep the
                // component out of the node.
                if (HasChecks(*type)) {
                    // The rules see the values as decoded; references into the tree read empty.
                    std::unique_ptr<Component> sample = component.create();
                    InstantiationContext none;
                    none.runtime = &_runtime;
                    ApplyFields(*plan, *sample, none);
                    RunChecks(file, *type, *sample, cat + "/fields");
                }
                out.components.push_back(std::move(component));
            }
        }
        // Has to leave out exactly what the first pass left out: children that are not an array,
        // that lie too deep or that are not objects. One node more or less would shift nextIndex
        // and give the later nodes the types and pointers of others.
        if (node.contains("children") && node["children"].is_array() && depth + 1 < kMaxDepth) {
            for (const auto& child : node["children"]) {
                if (child.is_object()) out.children.push_back(build(child, depth + 1));
            }
        }
        return out;
    };
    for (const auto& root : roots) {
        if (root.is_object()) tree.roots.push_back(build(root, 0));
    }
    return true;
}

// Decodes an opened file according to its kind and marks it as loaded, faults or not, so each
// entry goes through here once. Unknown keys are reported without stopping the rest.
void ContentLibrary::LoadFile(FileEntry& file) {
    // `loading` matters for rings: when A refers to B and B back to A, the inner call for A
    // returns here and B takes what A has so far, instead of recursing without end.
    if (file.loaded || file.loading) return;
    file.loading = true;
    const json& document = file.document;
    auto checkKeys = [&](std::initializer_list<const char*> keys) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (!IsKnownKey(it.key(), keys)) Report(file, "/" + EscapePointerToken(it.key()), "unknown key '" + it.key() + "' in a " + file.kind + " file");
        }
    };
    if (file.kind == "asset") {
        checkKeys({"$schema", "kind", "type", "fields"});
        std::string typeName = document.contains("type") && document["type"].is_string() ? document["type"].get<std::string>() : "";
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type || type->category != TypeCategory::Asset || !type->factory) {
            Report(file, "/type", typeName.empty() ? "an asset needs a \"type\"" : "unknown asset type '" + typeName + "'");
        } else {
            // Created and known before its fields decode, so assets may refer to each other in a ring.
            std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(type->factory().release()));
            // "Items/Sword" gives "Sword". Without a slash rfind returns npos, and npos + 1 wraps
            // to 0, so the whole path becomes the name.
            asset->SetName(file.path.substr(file.path.rfind('/') + 1));
            file.asset = asset.get();
            _assetTypes[file.asset] = type;
            FileScope scope(*this, file, nullptr);
            ComponentPlan plan;
            if (document.contains("fields")) DecodeFields(*type, document["fields"], "/fields", scope, plan);
            // An asset has no object tree around it, so the runtime is all that its steps are
            // given.
            InstantiationContext none;
            none.runtime = &_runtime;
            ApplyFields(plan, *asset, none);
            RunChecks(file, *type, *asset, "/fields");
            // Last, since it gives up ownership: until here the local pointer keeps the asset
            // alive. The object itself does not move, so file.asset and the key in _assetTypes
            // stay good.
            _runtime.AddAsset(std::move(asset), file.path);
        }
    } else if (file.kind == "template") {
        checkKeys({"$schema", "kind", "root"});
        // Made before the tree is parsed, so that a template which refers to itself, directly or
        // through others, gets this object and not a null.
        file.objectTemplate = std::make_unique<ObjectTemplate>(file.path);
        file.objectTemplate->path = file.path;
        if (!document.contains("root")) {
            Report(file, "/root", "a template needs a \"root\" object node");
        } else {
            // Wrapped as a one-root tree: paths start at the root's own name.
            json roots = json::array();
            roots.push_back(std::move(file.document["root"]));
            // Added after checkKeys has run, so the extra key is not reported as unknown.
            file.document["__roots"] = std::move(roots);
            ParsedTree tree;
            if (ParseTree(file, file.document["__roots"], "/root", tree) && !tree.roots.empty()) {
                // Fills the object that may already have been handed out during the parse. When
                // the tree gave no root, the template stays and keeps its default one.
                file.objectTemplate->root = std::move(tree.roots.front());
            }
        }
    } else if (file.kind == "scene") {
        checkKeys({"$schema", "kind", "roots"});
        // Unlike a template's tree this one is kept with the file, because BuildScene makes the
        // objects from its roots each time the scene is built.
        file.scene = std::make_unique<ParsedTree>();
        if (!document.contains("roots")) {
            Report(file, "/roots", "a scene needs \"roots\"");
        } else {
            ParseTree(file, document["roots"], "/roots", *file.scene);
        }
    }
    file.loading = false;
    file.loaded = true;
}

// Loads the scene file if need be and makes its objects in `scene`. On false, `error` says why and
// nothing was made; true can still mean that faulty elements were left out.
bool ContentLibrary::BuildScene(const std::string& path, Scene& scene, std::string& error) {
    std::string reason;
    FileEntry* file = Open(path, &reason);
    if (!file) {
        error = path + ".json: " + reason;
        return false;
    }
    LoadFile(*file);
    // A fault inside a readable scene drops only the faulty element (logged as it loaded); a file
    // that is not a scene at all cannot be built.
    if (file->kind != "scene" || !file->scene) {
        error.clear();
        for (const auto& fault : _errors) {
            // Gathers the recorded faults of this file in one text, joined by "; ", so the caller
            // learns the cause and not just that the scene failed.
            if (fault.file == path + ".json") error += (error.empty() ? "" : "; ") + fault.ToString();
        }
        if (error.empty())
            error = path + ".json is not a scene";
        return false;
    }
    // One instantiation for all roots: references may cross from one root to another.
    scene.runtime().InstantiateRoots(file->scene->roots);
    return true;
}

namespace {

// Walks up to the root and puts each name in front, giving "Root/Child", the form that
// ParsedTree::paths uses for references.
std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

// The way back from loading: turns a live pointer into the JSON reference that names it. A null
// pointer, or an object that is none of the classes tried here, becomes JSON null.
class PathWriteScope final : public WriteScope {
public:
    json ReferenceTo(const Object* object) const override {
        if (!object) return nullptr;
        // A list of pairs that each begin with a string becomes a JSON object here, so this writes
        // {"asset": path}.
        if (auto* asset = dynamic_cast<const DataAsset*>(object)) return {{"asset", asset->path()}};
        if (auto* found = dynamic_cast<const ObjectTemplate*>(object)) return {{"template", found->path}};
        if (auto* gameObject = dynamic_cast<const GameObject*>(object)) return {{"object", ObjectPath(*gameObject)}};
        if (auto* component = dynamic_cast<const Component*>(object)) {
            const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
            return {{"object", ObjectPath(component->gameObject())}, {"component", type ? type->name : "?"}};
        }
        return nullptr;
    }
};

}  // namespace

// Gives the document after loading, so for a file of the game's own kind it is the expanded
// template and not the author's text. The pointer leads into the entry and goes stale when
// ReloadTemplate replaces that entry.
const json* ContentLibrary::Document(std::string_view path) {
    FileEntry* file = Open(path, nullptr);
    if (!file || file->kind.empty())
        return nullptr;
    LoadFile(*file);
    return &file->document;
}

// Reads the fields of the object's type and then of each base, each through the owner pointer of
// the type that declares it. An object whose type is not registered gives an empty JSON object.
json ContentLibrary::EncodeFields(Object& object) const {
    json out = json::object();
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(object);
    PathWriteScope scope;
    for (const TypeInfo* at = type; at; at = at->base) {
        void* owner = at->fromObject(&object);
        for (const auto& field : at->fields) {
            field.access(owner, [&](void* value) { out[field.name] = field.codec->Encode(value, scope); });
        }
    }
    return out;
}

// Loads everything in the content folder to bring out its faults. Files of registered kinds go to
// their own checker and the remaining .json files through Open and LoadFile. The result also holds
// faults recorded before this call, since _errors gathers them over the library's life.
ContentErrors ContentLibrary::CheckAll() {
    std::vector<std::string> paths, others;
    std::error_code ec;
    // On failure the iterator equals the end iterator, so the loop below is passed over and the
    // fault stands in the result.
    auto it = std::filesystem::recursive_directory_iterator(_root, ec);
    if (ec) _errors.push_back({_root.string(), "", "cannot read the content folder: " + ec.message()});
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            _errors.push_back({_root.string(), "", "cannot read the content folder: " + ec.message()});
            break;
        }
        // Kept apart from `ec`, so that one entry whose status cannot be read is skipped without
        // looking like a failure of the whole walk.
        std::error_code statusError;
        if (!it->is_regular_file(statusError))
            continue;
        std::string relative = std::filesystem::relative(it->path(), _root).generic_string();
        // Asked before the extension, because "hero.skeleton.json" also ends in ".json" and would
        // otherwise be read as content JSON.
        if (ContentFileKinds::ForPath(relative)) {
            others.push_back(relative);
        } else if (it->path().extension() == ".json") {
            // Content paths leave out the five characters of ".json": "Levels/Level_01.json"
            // becomes "Levels/Level_01".
            paths.push_back(relative.substr(0, relative.size() - 5));
        }
    }
    if (!ec && paths.empty() && _files.empty())
        _errors.push_back({_root.string(), "", "the content folder holds no content files"});
    // The order in which a folder is walked is not specified, so sorting makes files load, and
    // faults come up, in the same order on each machine.
    std::sort(paths.begin(), paths.end());
    std::sort(others.begin(), others.end());
    for (const auto& relative : others) {
        ContentErrors faults;
        // Not null, because the walk put the path in this list after the same lookup had found a
        // kind.
        ContentFileKinds::ForPath(relative)->check(_runtime, relative, faults);
        for (auto& fault : faults) {
            Log::Error(fault.ToString());
            _errors.push_back(std::move(fault));
        }
    }
    for (const auto& path : paths) {
        std::string reason;
        if (FileEntry* file = Open(path, &reason)) {
            LoadFile(*file);
        } else {
            // There is no entry to count the fault against, so it goes straight into the list.
            _errors.push_back({path + ".json", "", reason});
        }
    }
    CheckSceneList();
    ContentErrors sorted = _errors;
    // Stable, so the faults of one file keep the order in which they were found. A copy is sorted,
    // and _errors keeps its own order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ContentError& a, const ContentError& b) { return a.file < b.file; });
    return sorted;
}

}  // namespace tarn
