#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tarn {

// Places in the frame where engine systems outside the core plug in (see ARCHITECTURE.md, "The frame").
enum class FramePhase {
    Input,      // 2: pointer and key dispatch (before focus and pause notifications)
    Animation,  // 7: tweens and skeletons advance
    Layout,     // 9: layout groups and rectangle-size notifications
    Draw,       // 9: drawing, before OnGUI
};

enum class Hook { Update = 0, FixedUpdate = 1, LateUpdate = 2, OnGUI = 3 };

// Owns scenes, objects, assets and services, and advances them one frame at a time.
class Runtime {
public:
    explicit Runtime(std::uint32_t seed = 5489u);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Advances one frame by `realSeconds` of real time (see ARCHITECTURE.md for the order).
    void Step(double realSeconds);
    bool stepping() const { return _stepping; }
    const Time& time() const { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale < 0 ? 0 : scale; }
    Random& random() { return _random; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr,
                                 std::unique_ptr<Transform> transform = nullptr);
    // Builds a fresh tree from the template: Awake/OnEnable run inside this call when the new
    // object is active. Without a parent it becomes a root of the active scene.
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    // Builds several root trees as one instantiation (a scene's roots), so that references may
    // point from one tree into another; each becomes a root of the active scene.
    std::vector<GameObject*> InstantiateRoots(const std::vector<TemplateNode>& roots);
    // Marks for removal at the end of the frame (children too). Safe twice and inside own hooks.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys the object once `delaySeconds` of scaled time have passed (on the first frame at
    // which they have), whatever becomes of its components meanwhile.
    void Destroy(GameObject* object, float delaySeconds);
    // Keeps a root object across single-mode scene loads (a child is left alone, with a warning).
    void DontDestroyOnLoad(GameObject* object);

    DataAsset* AddAsset(std::unique_ptr<DataAsset> asset, std::string path = {});
    template <class T>
    T* AddAsset(std::unique_ptr<T> asset, std::string path = {}) {
        return static_cast<T*>(AddAsset(std::unique_ptr<DataAsset>(std::move(asset)), std::move(path)));
    }
    DataAsset* FindAsset(std::string_view path) const;
    const std::vector<std::unique_ptr<DataAsset>>& assets() const { return _assets; }

    // A scene builder adds the scene's objects to the (not yet loaded) scene; it returns false with
    // a reason when the scene cannot be built, which leaves the current scenes as they are.
    using SceneBuilder = std::function<bool(Scene&, std::string& error)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    // Consulted for scene names that were not registered (the content loader plugs in here).
    void SetSceneResolver(std::function<SceneBuilder(const std::string& name)> resolver);
    // Told of every scene load that fails (an unknown name or a scene that cannot be built), after
    // the failure is logged: the app decides whether the run can go on.
    using SceneLoadFailureObserver = std::function<void(const std::string& name, const std::string& reason)>;
    void SetSceneLoadFailureObserver(SceneLoadFailureObserver observer) { _sceneLoadFailed = std::move(observer); }
    // Outside a frame the load happens now; inside one it happens at the end of the frame.
    // Returns false when no scene of that name is known.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
    // The app's scenes in order, so a scene can be loaded by its index in the list.
    void SetSceneList(std::vector<std::string> names) { _sceneList = std::move(names); }
    const std::vector<std::string>& sceneList() const { return _sceneList; }
    // An index outside the list gives an operation that is done and failed, with a logged reason.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int sceneIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Real seconds an asynchronous load spends reading before its scene is built, its progress
    // rising to 0.9 on the way; with a time set, the built scene then waits one whole frame at 0.9
    // before it is activated, as activating on a device takes a frame. A stand-in
    // for a device's storage: 0 (the default) builds on the frame after the request.
    void SetAsyncLoadSeconds(double seconds) { _asyncLoadSeconds = seconds < 0 ? 0 : seconds; }
    double asyncLoadSeconds() const { return _asyncLoadSeconds; }
    Scene* activeScene() const { return _activeScene; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    Scene& dontDestroyOnLoadScene() const { return *_dontDestroyScene; }
    // Runs once, right after the first scene has loaded.
    void AddInitializerAfterFirstSceneLoad(std::function<void(Runtime&)> initializer);

    int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(int id);

    // Delivered to every active component in the input phase of the next frame.
    void QueueApplicationFocus(bool hasFocus);
    void QueueApplicationPause(bool paused);

    template <class T>
    T* GetService() const {
        auto found = _services.find(std::type_index(typeid(T)));
        return found == _services.end() ? nullptr : static_cast<T*>(found->second.get());
    }
    template <class T>
    T& SetService(std::unique_ptr<T> service) {
        T& ref = *service;
        _services[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
        return ref;
    }

    GameObject* FindWithTag(std::string_view tag) const;
    // Depth-first over the loaded scenes in order, active objects only.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& scene : _scenes) {
            for (const auto& root : scene->roots()) {
                if (auto* found = root->GetComponentInChildren<T>()) return found;
            }
        }
        return nullptr;
    }

    RoutineScheduler& scheduler() { return _scheduler; }

private:
    friend class Component;
    friend class GameObject;

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        SceneBuilder builder;
        std::shared_ptr<SceneLoadOperation> operation;
        std::unique_ptr<Scene> built;
        long requestFrame;
        double requestRealtime = 0;
        // Frame in which a slow load's scene was built (-1 for the others).
        long builtFrame = -1;
    };

    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void ListHook(Component& component, Hook hook);
    void UnlistHook(Component& component, Hook hook);
    void DropHook(Component& component, Hook hook);
    void WalkHook(Hook hook);
    void RunPendingStarts();
    void RunPhase(FramePhase phase);
    void DeliverApplicationEvents();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void RunDestroyHooks(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessPendingLoads();
    SceneBuilder FindBuilder(const std::string& name) const;
    std::unique_ptr<Scene> BuildScene(const std::string& name, const SceneBuilder& builder, std::string& error);
    void ActivateScene(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void UnloadScene(Scene& scene);
    void BuildNode(const TemplateNode& node, GameObject* parent, InstantiationContext& context,
                   std::unique_ptr<GameObject>& rootOut);
    std::vector<std::unique_ptr<GameObject>> BuildTrees(const std::vector<const TemplateNode*>& roots);

    Time _time;
    Random _random;
    bool _stepping = false;
    bool _firstSceneLoaded = false;

    std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
    RoutineScheduler _scheduler;
    std::vector<std::unique_ptr<DataAsset>> _assets;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _dontDestroyScene;
    Scene* _activeScene = nullptr;
    // While a scene is built, new roots go into it (dormant until it is loaded).
    Scene* _buildingScene = nullptr;
    Scene* SceneForNewRoots() const;

    std::unordered_map<std::string, SceneBuilder> _sceneBuilders;
    std::function<SceneBuilder(const std::string&)> _sceneResolver;
    SceneLoadFailureObserver _sceneLoadFailed;
    void SceneLoadFailed(const std::string& name, const std::string& reason);
    std::vector<std::string> _sceneList;
    double _asyncLoadSeconds = 0;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<std::function<void(Runtime&)>> _initializers;

    std::vector<Component*> _hookLists[4];
    bool _hookListDirty[4] = {};
    int _walkingHook[4] = {};
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<std::pair<Ref<GameObject>, double>> _timedDestroys;  // (object, due scaled time)
    void ProcessTimedDestroys();

    struct PhaseHandler {
        int id;
        FramePhase phase;
        // Shared so a running handler outlives its own removal without a copy of the callable.
        std::shared_ptr<const std::function<void()>> handler;
    };
    std::vector<PhaseHandler> _phaseHandlers;
    int _nextPhaseHandlerId = 1;
    std::vector<std::pair<bool, bool>> _applicationEvents;  // (is focus event, value)
};

}  // namespace tarn
