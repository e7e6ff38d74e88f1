#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace tarn::testing {

// A component that writes "<name>.<Hook>" into a shared journal for every hook it receives.
class HookRecorder : public Component {
public:
    explicit HookRecorder(std::vector<std::string>* journal) : _journal(journal) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& hook) { _journal->push_back(gameObject().name() + "." + hook); }

private:
    std::vector<std::string>* _journal;
};

}  // namespace tarn::testing
