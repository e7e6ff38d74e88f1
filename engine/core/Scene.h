#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"

namespace tarn {

class GameObject;
class Runtime;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: a name and its root objects in order. Objects added while the scene is being
// built stay dormant (no hooks) until the whole scene is built, so references between them are in
// place before the first Awake.
class Scene {
public:
    Scene(Runtime& runtime, std::string name) : _runtime(&runtime), _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    Runtime& runtime() const { return *_runtime; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class Runtime;
    friend class GameObject;

    Runtime* _runtime;
    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// Progress of an asynchronous scene load. The scene is built on the frame after the request
// (progress 0.9) and activated once activation is allowed (progress 1, done, `completed` runs).
class SceneLoadOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    bool allowSceneActivation = true;
    CallbackList<> completed;

private:
    friend class Runtime;
    float _progress = 0;
    bool _done = false;
    bool _failed = false;
};

}  // namespace tarn
