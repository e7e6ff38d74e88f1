/*
 * Passes a component's enabled state, routines and delayed calls on to the runtime and its
 * scheduler, both reached through the owning GameObject. Starting work needs a component that is
 * active in the hierarchy and not marked for destruction, while stopping it needs only an owner.
 * The default frame hooks ask the runtime to drop them, so an override that calls the base version
 * gives up its own later calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace tarn {

Component::Component() = default;
Component::~Component() = default;


void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Without an owner only the flag changes, because runtime() goes through the GameObject.
    if (!_gameObject) return;
    if (enabled) {
        runtime().ActivateComponent(*this);
    } else {
        runtime().DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_enabledInHierarchy || _destroyMarked) return {};
    return runtime()._scheduler.Start(*this, std::move(routine), runtime().time());
}

void Component::StopRoutine(RoutineHandle handle) {
    if (_gameObject) runtime()._scheduler.Stop(handle);
}

void Component::StopAllRoutines() {
    if (_gameObject) runtime()._scheduler.StopAll(*this);
}

void Component::Invoke(std::function<void()> call, float seconds) {
    if (!_enabledInHierarchy || _destroyMarked) return;
    runtime()._scheduler.Invoke(*this, std::move(call), seconds, runtime().time());
}

void Component::CancelInvoke() {
    if (_gameObject) runtime()._scheduler.CancelInvokes(*this);
}

bool Component::IsInvoking() const { return _gameObject && runtime()._scheduler.HasInvokes(*this); }

void Component::Update() { runtime().DropHook(*this, Hook::Update); }
void Component::FixedUpdate() { runtime().DropHook(*this, Hook::FixedUpdate); }
void Component::LateUpdate() { runtime().DropHook(*this, Hook::LateUpdate); }
void Component::OnGUI() { runtime().DropHook(*this, Hook::OnGUI); }

}  // namespace tarn
