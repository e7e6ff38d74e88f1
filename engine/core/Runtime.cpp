/*
 * Advances the game one frame at a time and drives the lives of scenes, objects, components and
 * assets. Step sets the clocks, then runs phases, starts, hook walks, routines, removals and scene
 * loads in a fixed order. A component passes through ActivateComponent, waits in _pendingStarts
 * for its Start, then sits in the hook lists that WalkHook visits until DeactivateComponent takes
 * it out. Trees are built and configured dormant, then attached and woken. Destroy just marks and
 * queues; ProcessDestroyQueue frees later, so hooks can call back into the runtime while it walks
 * its lists.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace tarn {

namespace {

// Must match the number of Hook values and the size of the per-hook arrays in Runtime, since loops
// over hooks run from 0 to this count.
constexpr int kHookCount = 4;
// Indexed by the numeric value of Hook, so the order here must follow the enum.
const char* const kHookNames[kHookCount] = {"Update", "FixedUpdate", "LateUpdate", "OnGUI"};

// A throwing hook is reported and the frame goes on, as a running game must.
template <class F>
void Guarded(const Component& component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("exception in ") + hook + " of '" + component.name() + "': " + error.what());
    } catch (...) {
        Log::Error(std::string("exception in ") + hook + " of '" + component.name() + "'");
    }
}

}  // namespace

Runtime::Runtime(std::uint32_t seed) : _random(seed) {
    // This scene is held apart from _scenes, so a single-mode load never unloads it. It counts as
    // loaded from the start because no ActivateScene call will ever reach it.
    _dontDestroyScene = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    _dontDestroyScene->_loaded = true;
}

Runtime::~Runtime() {
    // Objects first (their OnDisable/OnDestroy may still use assets and services), then assets.
    for (auto& scene : _scenes) UnloadScene(*scene);
    UnloadScene(*_dontDestroyScene);
    // The hooks just run may have queued more removals; they are worked off while the scenes that
    // own those objects still exist.
    ProcessDestroyQueue();
    _scenes.clear();
    _activeScene = nullptr;
    // Every asset is disabled before the first one gets OnDestroy, and none is freed until both
    // passes are over, so an asset's hook can still reach another asset.
    for (auto& asset : _assets) asset->OnDisable();
    for (auto& asset : _assets) asset->OnDestroy();
    _assets.clear();
}

void Runtime::Step(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    // While this is set, LoadScene queues its request instead of replacing scenes under a running
    // walk.
    _stepping = true;
    _time.frameCount += 1;
    _time.unscaledDeltaTime = static_cast<float>(realSeconds);
    // Only the scaled clocks follow timeScale: a real step of 0.016 at scale 0.5 gives a deltaTime
    // of 0.008. At scale 0 the accumulator gains nothing, yet Update and the unscaled clocks go
    // on.
    _time.deltaTime = static_cast<float>(realSeconds * _time.timeScale);
    _time.unscaledTime += realSeconds;
    _time.realtimeSinceStartup += realSeconds;
    _time.time += _time.deltaTime;
    _time.timeSinceLevelLoad += _time.deltaTime;
    _time.fixedTimeAccumulator += _time.deltaTime;

    RunPhase(FramePhase::Input);
    DeliverApplicationEvents();
    // Starts come before the hook walks because a component enters the hook lists just before its
    // Start. One created during Update therefore gets Start, and its first Update, in the next
    // frame.
    RunPendingStarts();

    float frameDelta = _time.deltaTime;
    // Takes whole fixed steps out of the accumulated time and carries the rest over: 0.05 held
    // with a step of 0.02 gives two FixedUpdate walks and leaves 0.01. The small slack lets a step
    // run when rounding leaves the sum a hair short.
    while (_time.fixedTimeAccumulator + 1e-9 >= _time.fixedDeltaTime) {
        _time.fixedTimeAccumulator -= _time.fixedDeltaTime;
        // FixedUpdate code reads the fixed step through deltaTime; the frame's own value is put
        // back after the loop for Update and everything later.
        _time.deltaTime = _time.fixedDeltaTime;
        WalkHook(Hook::FixedUpdate);
    }
    _time.deltaTime = frameDelta;

    WalkHook(Hook::Update);
    _scheduler.ResumeTimed(_time);
    RunPhase(FramePhase::Animation);
    WalkHook(Hook::LateUpdate);
    RunPhase(FramePhase::Layout);
    RunPhase(FramePhase::Draw);
    WalkHook(Hook::OnGUI);
    _scheduler.ResumeEndOfFrame(_time);
    // Due delayed removals are moved into the destroy queue first, so the next call frees them in
    // this same frame. Loads come last, after the frame's removals are done.
    ProcessTimedDestroys();
    ProcessDestroyQueue();
    ProcessPendingLoads();
    // Cleared only after the pending loads, so a LoadScene made by a waking object is queued for
    // the next frame rather than nested in the current activation.
    _stepping = false;
}

GameObject* Runtime::CreateGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), std::move(transform));
    // The raw pointer is taken before ownership moves into AttachTo; afterwards the parent or the
    // scene owns the object.
    GameObject* created = object.get();
    Scene* scene = SceneForNewRoots();
    if (parent) {
        created->AttachTo(&parent->gameObject(), nullptr, std::move(object));
    } else {
        created->AttachTo(nullptr, scene, std::move(object));
    }
    // Comes after attaching, because whether the object is active in the hierarchy depends on
    // where it hangs.
    created->RefreshActiveInHierarchy();
    return created;
}

Scene* Runtime::SceneForNewRoots() const {
    // A scene under construction takes precedence over the active one, so a builder's objects land
    // in the new scene. With neither, the kept scene serves as owner.
    if (_buildingScene) return _buildingScene;
    return _activeScene ? _activeScene : _dontDestroyScene.get();
}

// Builds one node and then its children, parent first. Links and transform values are written
// straight into the fields and nothing is refreshed here; callers wake the root once the whole
// tree is configured.
void Runtime::BuildNode(const TemplateNode& node, GameObject* parent, InstantiationContext& context,
                        std::unique_ptr<GameObject>& rootOut) {
    auto object = std::make_unique<GameObject>(*this, node.name, node.createTransform ? node.createTransform() : nullptr);
    GameObject* built = object.get();
    built->_tag = node.tag;
    built->_activeSelf = node.active;
    Transform& transform = built->transform();
    transform._localPosition = node.localPosition;
    transform._localRotation = node.localRotation;
    transform._localScale = node.localScale;
    context.objects.push_back(built);
    // The components list runs parallel to the objects list: entry 0 of a slot is the transform
    // and template component c sits at c + 1.
    context.components.emplace_back();
    std::size_t slot = context.components.size() - 1;
    context.components[slot].push_back(&transform);
    for (const auto& component : node.components) {
        std::unique_ptr<Component> made = component.create ? component.create() : nullptr;
        Component* added = made ? built->AddComponent(std::move(made)) : nullptr;
        // A component that could not be created still takes its place as null, otherwise later
        // ones would be configured with the wrong template entry.
        context.components[slot].push_back(added);
    }
    if (parent) {
        built->_parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        rootOut = std::move(object);
    }
    for (const auto& child : node.children) BuildNode(child, built, context, rootOut);
}

std::vector<std::unique_ptr<GameObject>> Runtime::BuildTrees(const std::vector<const TemplateNode*>& roots) {
    InstantiationContext context;
    context.runtime = this;
    // Sized up front so BuildNode can write each root straight into its own place; child nodes
    // never touch that output.
    std::vector<std::unique_ptr<GameObject>> trees(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) BuildNode(*roots[i], nullptr, context, trees[i]);

    // Configure only once every object exists, so references inside the trees resolve.
    std::vector<const TemplateNode*> nodes;
    // Flattens the templates in the order BuildNode used, parent before children and root after
    // root, so nodes[i] describes context.objects[i]. For root A with child B and a second root C,
    // the indices are 0, 1 and 2 in both lists.
    std::function<void(const TemplateNode&)> collect = [&](const TemplateNode& node) {
        nodes.push_back(&node);
        for (const auto& child : node.children) collect(child);
    };
    for (const TemplateNode* root : roots) collect(*root);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TemplateNode& node = *nodes[i];
        if (node.configureTransform) node.configureTransform(context.objects[i]->transform(), context);
        for (std::size_t c = 0; c < node.components.size(); ++c) {
            Component* component = context.components[i][c + 1];
            if (component && node.components[c].configure) node.components[c].configure(*component, context);
        }
    }
    return trees;
}

std::vector<GameObject*> Runtime::InstantiateRoots(const std::vector<TemplateNode>& roots) {
    std::vector<const TemplateNode*> nodes;
    for (const auto& root : roots) nodes.push_back(&root);
    std::vector<GameObject*> built;
    // All trees are built and configured before the first is attached, so an object that wakes
    // early can already hold references into a later tree.
    for (auto& tree : BuildTrees(nodes)) {
        GameObject* root = tree.get();
        root->AttachTo(nullptr, SceneForNewRoots(), std::move(tree));
        root->RefreshActiveInHierarchy();
        built.push_back(root);
    }
    return built;
}

GameObject* Runtime::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, bool worldPositionStays) {
    std::unique_ptr<GameObject> root = std::move(BuildTrees({&objectTemplate.root}).front());
    GameObject* built = root.get();
    // Read before attaching, so the template's own values are kept. With worldPositionStays they
    // are applied again through SetPosition and SetRotation under the new parent; the scale is
    // left as it is.
    Vector3 placedPosition = built->transform()._localPosition;
    Quaternion placedRotation = built->transform()._localRotation;
    if (parent) {
        built->AttachTo(&parent->gameObject(), nullptr, std::move(root));
        if (worldPositionStays) {
            built->transform().SetPosition(placedPosition);
            built->transform().SetRotation(placedRotation);
        }
    } else {
        built->AttachTo(nullptr, SceneForNewRoots(), std::move(root));
    }
    // Waking comes after the placement, so Awake and OnEnable see the final parent and position.
    built->RefreshActiveInHierarchy();
    return built;
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->_destroyMarked) return;
    // Marks the whole subtree at once, so a later Destroy on a descendant or one of its components
    // returns early. Only the top object is queued, since DestroyNow takes its children along.
    std::function<void(GameObject&)> mark = [&](GameObject& at) {
        at._destroyMarked = true;
        for (auto& component : at._components) component->_destroyMarked = true;
        for (auto& child : at._children) mark(*child);
    };
    mark(*object);
    _destroyObjects.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->_destroyMarked) return;
    if (component == &component->gameObject().transform()) {
        Log::Error("a Transform is destroyed only with its object ('" + component->name() + "')");
        return;
    }
    component->_destroyMarked = true;
    _destroyComponents.emplace_back(component);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    if (object->_parent) {
        // Only a whole tree can outlive its scene; moving the root would carry unrelated objects along.
        Log::Warning("DontDestroyOnLoad only keeps root objects; '" + object->name() + "' is not one");
        return;
    }
    // Nothing moves when the object is already kept or belongs to no scene. Otherwise ownership
    // passes through a local pointer, so the object survives the change and pointers to it stay
    // valid.
    if (root->_scene == _dontDestroyScene.get() || !root->_scene) return;
    std::unique_ptr<GameObject> owned = root->DetachFromOwner();
    root->AttachTo(nullptr, _dontDestroyScene.get(), std::move(owned));
}

DataAsset* Runtime::AddAsset(std::unique_ptr<DataAsset> asset, std::string path) {
    DataAsset* added = asset.get();
    // The runtime and path are set, and the asset is stored, before OnEnable runs, so the hook can
    // use them and FindAsset already finds it.
    added->_runtime = this;
    added->_path = std::move(path);
    _assets.push_back(std::move(asset));
    added->OnEnable();
    return added;
}

DataAsset* Runtime::FindAsset(std::string_view path) const {
    // With duplicate paths the asset added first wins.
    for (const auto& asset : _assets) {
        if (asset->_path == path) return asset.get();
    }
    return nullptr;
}

void Runtime::RegisterScene(std::string name, SceneBuilder builder) { _sceneBuilders[std::move(name)] = std::move(builder); }

void Runtime::SetSceneResolver(std::function<SceneBuilder(const std::string&)> resolver) {
    _sceneResolver = std::move(resolver);
}

Runtime::SceneBuilder Runtime::FindBuilder(const std::string& name) const {
    auto found = _sceneBuilders.find(name);
    // A registered builder takes precedence over the resolver. An empty function is the sign for
    // an unknown scene, which both load paths test for.
    if (found != _sceneBuilders.end()) return found->second;
    return _sceneResolver ? _sceneResolver(name) : SceneBuilder();
}

bool Runtime::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneBuilder builder = FindBuilder(name);
    if (!builder) {
        SceneLoadFailed(name, "scene '" + name + "' is not known");
        return false;
    }
    if (_stepping) {
        // The null operation marks this as a plain load for ProcessPendingLoads. The builder is
        // looked up now, so true means the name is known; a failing build is reported later
        // through SceneLoadFailed.
        _pendingLoads.push_back({name, mode, std::move(builder), nullptr, nullptr, _time.frameCount, 0, -1});
        return true;
    }
    std::string error;
    std::unique_ptr<Scene> scene = BuildScene(name, builder, error);
    // The new scene is built before any old one is unloaded, so a failed build leaves the running
    // scenes untouched.
    if (!scene) return false;
    ActivateScene(std::move(scene), mode);
    return true;
}

void Runtime::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) return Destroy(object);
    // The due time is on the scaled clock: a delay of 2.5 asked at time 10 falls due at 12.5, and
    // a time scale of 0 holds it back.
    _timedDestroys.emplace_back(Ref<GameObject>(object), _time.time + delaySeconds);
}

void Runtime::ProcessTimedDestroys() {
    if (_timedDestroys.empty()) return;
    // Destroy with no delay runs no hooks; it marks and queues, so it cannot change this list
    // while it is being filtered. Entries whose object is already gone are simply dropped.
    std::erase_if(_timedDestroys, [this](const std::pair<Ref<GameObject>, double>& entry) {
        if (!entry.first) return true;
        // The same slack as timed routine waits, so a delay of s fires on the frame a wait of s would.
        if (_time.time + 1e-6 < entry.second) return false;
        Destroy(entry.first.get());
        return true;
    });
}

std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<SceneLoadOperation>();
    SceneBuilder builder = FindBuilder(name);
    if (!builder) {
        SceneLoadFailed(name, "scene '" + name + "' is not known");
        // The operation comes back already done, so code waiting on it does not hang. Its
        // completed event is not invoked here; callers have to check the state.
        operation->_failed = true;
        operation->_done = true;
        return operation;
    }
    _pendingLoads.push_back(
        {name, mode, std::move(builder), operation, nullptr, _time.frameCount, _time.realtimeSinceStartup});
    return operation;
}

std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(int sceneIndex, LoadSceneMode mode) {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(_sceneList.size())) {
        SceneLoadFailed("#" + std::to_string(sceneIndex), "scene index " + std::to_string(sceneIndex) +
                                                              " is outside the scene list (" +
                                                              std::to_string(_sceneList.size()) + " scenes)");
        auto operation = std::make_shared<SceneLoadOperation>();
        operation->_failed = true;
        operation->_done = true;
        return operation;
    }
    return LoadSceneAsync(_sceneList[static_cast<std::size_t>(sceneIndex)], mode);
}

std::unique_ptr<Scene> Runtime::BuildScene(const std::string& name, const SceneBuilder& builder, std::string& error) {
    auto scene = std::make_unique<Scene>(*this, name);
    bool built = false;
    // The outer value is kept and restored, so a build started inside another build does not send
    // the rest of the outer scene's roots to the wrong place.
    Scene* outer = _buildingScene;
    _buildingScene = scene.get();
    try {
        built = builder(*scene, error);
    } catch (const std::exception& exception) {
        error = exception.what();
    }
    _buildingScene = outer;
    if (!built) {
        SceneLoadFailed(name, "scene '" + name + "' failed to load: " + (error.empty() ? "unknown reason" : error));
        // Nothing of a failed scene ran a hook; its objects go without notifications.
        return nullptr;
    }
    return scene;
}

void Runtime::SceneLoadFailed(const std::string& name, const std::string& reason) {
    Log::Error(reason);
    if (_sceneLoadFailed) _sceneLoadFailed(name, reason);
}

void Runtime::ActivateScene(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Old scenes are emptied, and removals queued by their hooks finished, while their Scene
        // objects still exist; only then is the list cleared.
        for (auto& old : _scenes) UnloadScene(*old);
        ProcessDestroyQueue();
        _scenes.clear();
        _activeScene = nullptr;
    }
    Scene* added = scene.get();
    _scenes.push_back(std::move(scene));
    // An additive load takes over as active scene, and restarts timeSinceLevelLoad, only when no
    // scene is active.
    if (mode == LoadSceneMode::Single || !_activeScene) {
        _activeScene = added;
        _time.timeSinceLevelLoad = 0;
    }
    added->_loaded = true;
    // A root may leave the scene while the roots wake (a manager kept across scenes), so they are
    // walked from a list taken first; roots created meanwhile wake as they are created.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(added->_roots.size());
    for (const auto& root : added->_roots) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots) {
        if (GameObject* alive = root.get()) alive->RefreshActiveInHierarchy();
    }
    if (!_firstSceneLoaded) {
        // The flag is set and the list moved out before anything is called, so an initializer that
        // loads another scene does not run the initializers again.
        _firstSceneLoaded = true;
        auto initializers = std::move(_initializers);
        for (auto& initializer : initializers) initializer(*this);
    }
}

void Runtime::UnloadScene(Scene& scene) {
    while (!scene._roots.empty()) DestroyNow(*scene._roots.back());
}

void Runtime::ProcessPendingLoads() {
    if (_pendingLoads.empty()) return;
    // Works on a moved-out list, because activation and completed handlers may request further
    // loads. Those, and loads that must wait, collect in the fresh _pendingLoads for the next
    // frame.
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& load : loads) {
        if (!load.operation) {
            std::string error;
            if (auto scene = BuildScene(load.name, load.builder, error)) ActivateScene(std::move(scene), load.mode);
            continue;
        }
        // Asynchronous: build on the frame after the request, activate when allowed.
        if (!load.built) {
            // A request made in frame 5 is put back at the end of frame 5 and can build in frame
            // 6.
            if (load.requestFrame >= _time.frameCount) {
                _pendingLoads.push_back(std::move(load));
                continue;
            }
            if (_asyncLoadSeconds > 0) {
                const double read = _time.realtimeSinceStartup - load.requestRealtime;
                if (read + 1e-9 < _asyncLoadSeconds) {
                    // Progress covers the reading share only: 0.5 of 2 seconds gives 0.225. It
                    // reaches 0.9 when the scene is built.
                    load.operation->_progress = static_cast<float>(0.9 * read / _asyncLoadSeconds);
                    _pendingLoads.push_back(std::move(load));
                    continue;
                }
                load.builtFrame = _time.frameCount;
            }
            std::string error;
            load.built = BuildScene(load.name, load.builder, error);
            if (!load.built) {
                load.operation->_failed = true;
                load.operation->_done = true;
                load.operation->_progress = 1;
                load.operation->completed.Invoke();
                continue;
            }
            load.operation->_progress = 0.9f;
        }
        // A slow load built in frame 10 is held in frames 10 and 11 and activates in frame 12.
        // Without a load time builtFrame stays -1, so this test does not delay it and it may
        // activate in the pass that built it. Clearing allowSceneActivation holds the built scene
        // while later loads in the list go on.
        if (!load.operation->allowSceneActivation || load.builtFrame + 1 >= _time.frameCount) {
            _pendingLoads.push_back(std::move(load));
            continue;
        }
        // Objects of the new scene wake before the operation reads as done, and completed handlers
        // run last, with the scene in place.
        ActivateScene(std::move(load.built), load.mode);
        load.operation->_progress = 1;
        load.operation->_done = true;
        load.operation->completed.Invoke();
    }
}

void Runtime::AddInitializerAfterFirstSceneLoad(std::function<void(Runtime&)> initializer) {
    if (_firstSceneLoaded) {
        Log::Warning("an initializer registered after the first scene load does not run");
        return;
    }
    _initializers.push_back(std::move(initializer));
}

int Runtime::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    int id = _nextPhaseHandlerId++;
    _phaseHandlers.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(handler))});
    return id;
}

void Runtime::RemovePhaseHandler(int id) {
    // An id that is not in the list removes nothing, and ids are not reused, so an old one cannot
    // hit a newer handler.
    std::erase_if(_phaseHandlers, [id](const PhaseHandler& h) { return h.id == id; });
}

void Runtime::RunPhase(FramePhase phase) {
    // Walks by index and reads the size each time, since a handler may add others and move the
    // storage. One added for this same phase still runs in this pass.
    for (std::size_t i = 0; i < _phaseHandlers.size(); ++i) {
        if (_phaseHandlers[i].phase != phase) continue;
        std::shared_ptr<const std::function<void()>> handler = _phaseHandlers[i].handler;
        (*handler)();
    }
}

void Runtime::QueueApplicationFocus(bool hasFocus) { _applicationEvents.push_back({true, hasFocus}); }
void Runtime::QueueApplicationPause(bool paused) { _applicationEvents.push_back({false, paused}); }

void Runtime::DeliverApplicationEvents() {
    if (_applicationEvents.empty()) return;
    // Events queued by a receiver go into the emptied list and wait for the next frame.
    auto events = std::move(_applicationEvents);
    _applicationEvents.clear();
    std::vector<Component*> receivers;
    for (const auto& [isFocus, value] : events) {
        receivers.clear();
        auto gather = [&](Scene& scene) {
            for (auto& root : scene._roots) root->GetComponentsInChildren(receivers);
        };
        for (auto& scene : _scenes) gather(*scene);
        gather(*_dontDestroyScene);
        // Receivers are gathered anew for each event and held as Ref, because one handler may
        // destroy or disable another receiver. The check before each call then skips it.
        std::vector<Ref<Component>> alive(receivers.begin(), receivers.end());
        for (auto& ref : alive) {
            Component* component = ref.get();
            if (!component || !component->isActiveAndEnabled()) continue;
            bool v = value;
            if (isFocus) {
                Guarded(*component, "OnApplicationFocus", [&] { component->OnApplicationFocus(v); });
            } else {
                Guarded(*component, "OnApplicationPause", [&] { component->OnApplicationPause(v); });
            }
        }
    }
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& at) -> GameObject* {
        // An inactive object hides its whole subtree. The search tests a parent before its
        // children, and goes through the loaded scenes in order before the kept one.
        if (!at.activeInHierarchy()) return nullptr;
        if (at.CompareTag(tag)) return &at;
        for (auto& child : at._children) {
            if (GameObject* found = search(*child)) return found;
        }
        return nullptr;
    };
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->_roots) {
            if (GameObject* found = search(*root)) return found;
        }
    }
    for (const auto& root : _dontDestroyScene->_roots) {
        if (GameObject* found = search(*root)) return found;
    }
    return nullptr;
}

void Runtime::ActivateComponent(Component& component) {
    GameObject& object = *component._gameObject;
    if (!object._activeInHierarchy) return;
    if (!component._awoken) {
        // Set before the call, so an Awake that throws or causes another activation is not run
        // twice. Awake needs an active object but not an enabled component.
        component._awoken = true;
        Guarded(component, "Awake", [&] { component.Awake(); });
        // Awake may have switched its own object off, in which case OnEnable must not follow.
        if (!object._activeInHierarchy) return;
    }
    if (!component._enabled || component._enabledInHierarchy) return;
    component._enabledInHierarchy = true;
    if (!component._started) {
        // Being disabled leaves the pending entry in place, so the flag stops a component switched
        // off and on before its Start from being queued twice.
        if (!component._startPending) {
            component._startPending = true;
            _pendingStarts.emplace_back(&component);
        }
    } else {
        // A component that has already started goes straight back into the lists. This happens
        // before OnEnable, so an OnEnable that disables it again finds the entries to remove.
        for (int hook = 0; hook < kHookCount; ++hook) ListHook(component, static_cast<Hook>(hook));
    }
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void Runtime::DeactivateComponent(Component& component) {
    if (!component._enabledInHierarchy) return;
    // Cleared first, so switching the component off again from inside OnDisable does nothing. Its
    // hooks, routines and delayed calls have all ended by the time OnDisable runs.
    component._enabledInHierarchy = false;
    for (int hook = 0; hook < kHookCount; ++hook) UnlistHook(component, static_cast<Hook>(hook));
    _scheduler.StopAll(component);
    _scheduler.CancelInvokes(component);
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Runtime::ListHook(Component& component, Hook hook) {
    int index = static_cast<int>(hook);
    // A slot of 0 or more means already listed; without this test a component could be called
    // twice per walk. A relisted one goes to the end, so its place in the call order can change.
    if (!component._usesHook[index] || component._hookSlot[index] >= 0) return;
    component._hookSlot[index] = static_cast<int>(_hookLists[index].size());
    _hookLists[index].push_back(&component);
}

void Runtime::UnlistHook(Component& component, Hook hook) {
    int index = static_cast<int>(hook);
    int slot = component._hookSlot[index];
    if (slot < 0) return;
    // The entry is nulled rather than erased, because a walk may be in progress and other
    // components remember their positions in this list.
    _hookLists[index][slot] = nullptr;
    component._hookSlot[index] = -1;
    _hookListDirty[index] = true;
}

void Runtime::DropHook(Component& component, Hook hook) {
    // Clearing the flag as well keeps ListHook from adding the component again when it is next
    // enabled.
    component._usesHook[static_cast<int>(hook)] = false;
    UnlistHook(component, hook);
}

void Runtime::WalkHook(Hook hook) {
    int index = static_cast<int>(hook);
    auto& list = _hookLists[index];
    // Gaps are closed only when no walk of this hook is running, since moving entries would upset
    // its index. For A, null, B the list becomes A, B and B's slot goes from 2 to 1.
    if (_hookListDirty[index] && _walkingHook[index] == 0) {
        std::size_t kept = 0;
        for (Component* component : list) {
            if (!component) continue;
            component->_hookSlot[index] = static_cast<int>(kept);
            list[kept++] = component;
        }
        list.resize(kept);
        _hookListDirty[index] = false;
    }
    ++_walkingHook[index];
    // The count is fixed beforehand, so components listed during the walk wait for the next one.
    // Access by index stays valid even if the list grows and moves.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component) continue;
        switch (hook) {
            case Hook::Update: Guarded(*component, kHookNames[index], [&] { component->Update(); }); break;
            case Hook::FixedUpdate: Guarded(*component, kHookNames[index], [&] { component->FixedUpdate(); }); break;
            case Hook::LateUpdate: Guarded(*component, kHookNames[index], [&] { component->LateUpdate(); }); break;
            case Hook::OnGUI: Guarded(*component, kHookNames[index], [&] { component->OnGUI(); }); break;
        }
    }
    --_walkingHook[index];
}

void Runtime::RunPendingStarts() {
    // Repeats until nothing is left, so components activated by a Start also get theirs in this
    // frame.
    while (!_pendingStarts.empty()) {
        auto batch = std::move(_pendingStarts);
        _pendingStarts.clear();
        for (auto& ref : batch) {
            Component* component = ref.get();
            if (!component) continue;
            // Cleared even when the component is now disabled, so that enabling it later can queue
            // it again.
            component->_startPending = false;
            if (component->_started || !component->_enabledInHierarchy) continue;
            component->_started = true;
            // Listed before Start runs, so a Start that disables its component also takes it out
            // of the walks.
            for (int hook = 0; hook < kHookCount; ++hook) ListHook(*component, static_cast<Hook>(hook));
            Guarded(*component, "Start", [&] { component->Start(); });
        }
    }
}

void Runtime::ProcessDestroyQueue() {
    // Hooks run by one round may queue more removals, so rounds go on until both queues are empty.
    // An entry that went away with its parent or object gives null and is skipped.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components) {
            if (Component* component = ref.get()) DestroyComponentNow(*component);
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* object = ref.get()) DestroyNow(*object);
        }
    }
}

void Runtime::RunDestroyHooks(GameObject& object) {
    // Children go before their parent. These loops read the size each time because a hook may add
    // children or components.
    for (std::size_t i = 0; i < object._children.size(); ++i) RunDestroyHooks(*object._children[i]);
    object._destroyMarked = true;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        component._destroyMarked = true;
        // Every component of the object gets its OnDisable before the first OnDestroy, so none
        // sees a sibling already torn down while it is shutting off.
        DeactivateComponent(component);
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        // A component that never woke gets no OnDestroy, which keeps the two calls paired.
        if (component._awoken) Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
}

void Runtime::DestroyNow(GameObject& object) {
    RunDestroyHooks(object);
    object._activeInHierarchy = false;
    // The owner gives up its pointer first and the object is freed here, children included.
    // UnloadScene relies on this detaching, as its loop ends when the scene has no roots left.
    if (object._parent || object._scene) {
        std::unique_ptr<GameObject> owned = object.DetachFromOwner();
        owned.reset();
    }
}

void Runtime::DestroyComponentNow(Component& component) {
    DeactivateComponent(component);
    if (component._awoken) Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    auto& list = component._gameObject->_components;
    // Erasing the owning pointer frees the component, so the reference must not be used after this
    // line.
    std::erase_if(list, [&](const auto& owned) { return owned.get() == &component; });
}

}  // namespace tarn
