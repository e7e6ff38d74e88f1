#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "support/ContentSession.h"

namespace audio_test {

using json = nlohmann::json;

// Content like the game's audio: short sounds ("a" 0.1 s, "b" 0.2 s, "c" 0.3 s, "long" 2 s), the
// sound and music switches with their change channels, and an audio manager template whose clip
// table plays each sound under its own name. Boot() installs the simulated device on the current
// runtime; Restart() relaunches on the same preference file.
class AudioContentFixture : public ::testing::Test {
protected:
    static constexpr const char* kManager = "Prefab/AudioManager";

    AudioContentFixture();

    static json ClipRow(const std::string& id, const std::string& sound);
    // The manager's template with the game's wiring; `fields` replace or add manager fields.
    json ManagerTemplate(const json& fields = json::object()) const;
    void WriteManager(const json& fields = json::object()) { session.Write(kManager, ManagerTemplate(fields)); }
    void WriteSound(const std::string& name, double seconds);

    // Instantiates the template and runs the frame in which the manager starts.
    Tarn_Audio::AudioManager* StartManager();
    void Restart();
    void Steps(int frames);
    Tarn_GameEvent::GameEventSO& Channel(const std::string& path) {
        return *session.Asset<Tarn_GameEvent::GameEventSO>(path);
    }
    IntSaveAndLoadSO& Switch(const std::string& path) { return *session.Asset<IntSaveAndLoadSO>(path); }
    std::vector<std::string> Played() const { return device->PlayedClips(); }

    tarn::testing::ContentSession session;
    tarn::SimulatedAudioDevice* device = nullptr;

private:
    void Boot();
};

}  // namespace audio_test
