#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Events/GameEventPayload.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "support/TempFolder.h"

namespace game_test {

// Writes down what authored calls deliver to it, with the clocks of that moment.
class TestJournal : public tarn::Component {
    TARN_REFLECTABLE;

public:
    struct Entry {
        std::string text;
        long frame;
        double time;
        double realtime;
    };

    void Note(const std::string& text);
    void NoteFloat(float value) {
        floats.push_back(value);
        Note("float");
    }
    void NoteOtherFloat(float value) {
        otherFloats.push_back(value);
        Note("other float");
    }
    void NotePayload(const Tarn_GameEvent::GameEventPayload& data);

    std::vector<std::string> Texts() const;

    std::vector<Entry> entries;
    std::vector<float> floats;
    std::vector<float> otherFloats;
};

// A runtime with content in a temporary folder. Spawn builds a template whose root "Root" carries
// a TestJournal and the given components, and instantiates it.
class GameContentFixture : public ::testing::Test {
protected:
    using json = nlohmann::json;

    void Write(const std::string& path, const json& document);
    void WriteChannel(const std::string& path) { Write(path + ".json", json{{"kind", "asset"}, {"type", "GameEventSO"}}); }
    tarn::ContentLibrary& Library();
    tarn::GameObject* Spawn(const json& components, bool active = true, const std::string& name = "Spawned");
    // An authored call to an operation of the root's journal ("Note" with a fixed text and so on).
    static json JournalCall(const std::string& operation, const json& arg = nullptr);
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) runtime.Step(1 / 60.0);
    }

    tarn::testing::TempFolder folder;
    tarn::Runtime runtime;
    tarn::ContentLibrary* library = nullptr;
    int spawned = 0;
};

}  // namespace game_test
