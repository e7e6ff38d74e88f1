#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace tarn {

class GameObject;
class Transform;
class Runtime;
struct Time;
struct PointerEventData;

// A behaviour attached to a GameObject. The runtime drives its hooks in the order written down in
// ARCHITECTURE.md ("Components and their lifecycle", "The frame"):
//   Awake then OnEnable inside the creating call (or on first activation), Start once before the
//   first Update, OnDisable when it or an ancestor is deactivated, OnDestroy at the end of the frame
//   in which it was destroyed. Routines and delayed calls it hosts end when it is disabled or destroyed.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    inline Transform& transform() const;
    inline Runtime& runtime() const;
    inline const Time& time() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool isActiveAndEnabled() const { return _enabledInHierarchy; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Starts a routine hosted by this component: it runs synchronously up to its first wait.
    // On a component that is not active and enabled it does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `call` after `seconds` of scaled time, unless cancelled or this component is disabled.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default frame hooks take the component off their update lists, so a component only pays
    // for the hooks it overrides.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class LifecycleDriver;

    GameObject* _gameObject = nullptr;
    // The runtime's clocks, kept here because Update reads them on every frame.
    const Time* _time = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledInHierarchy = false;
    bool _destroyMarked = false;
    bool _startPending = false;
    // Positions in the runtime's hook lists, or -1 when not listed.
    int _hookSlot[4] = {-1, -1, -1, -1};
    // Cleared for a hook whose default implementation ran: that hook is never listed again.
    bool _usesHook[4] = {true, true, true, true};
};

}  // namespace tarn

#include "engine/core/GameObject.h"

namespace tarn {

Transform& Component::transform() const { return _gameObject->transform(); }
Runtime& Component::runtime() const { return _gameObject->runtime(); }
const Time& Component::time() const { return *_time; }

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace tarn
