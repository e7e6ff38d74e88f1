/*
 * Lets tests author content as JSON, load it through the real content library and read back what
 * it called. Write puts documents into a temporary folder, Spawn wraps components into a template
 * with a journal and instantiates it, and JournalCall builds the calls that make content write to
 * that journal. Each entry keeps the frame and both clocks, so a test can check when something
 * happened as well as what.
 */
#include "GameContentFixture.h"

#include "engine/core/Time.h"

namespace game_test {

void TestJournal::Note(const std::string& text) {
    const tarn::Time& clocks = time();
    entries.push_back({text, clocks.frameCount, clocks.time, clocks.realtimeSinceStartup});
}

void TestJournal::NotePayload(const Tarn_GameEvent::GameEventPayload& data) {
    // The empty payload is handled first. After that Get returns null for a type that doesn't
    // match, so the first match decides the text, and "other" covers the rest.
    if (data.IsNone()) {
        Note("none");
    } else if (const bool* flag = data.Get<bool>()) {
        Note(*flag ? "bool true" : "bool false");
    } else if (tarn::Object* object = data.Get<tarn::Object>()) {
        Note("object " + object->name());
    } else {
        Note("other");
    }
}

std::vector<std::string> TestJournal::Texts() const {
    std::vector<std::string> texts;
    for (const auto& entry : entries) texts.push_back(entry.text);
    return texts;
}

void GameContentFixture::Write(const std::string& path, const json& document) {
    std::filesystem::create_directories((folder / path).parent_path());
    tarn::testing::WriteFileBytes(folder / path, document.dump(2));
}

tarn::ContentLibrary& GameContentFixture::Library() {
    // Installed on first use and then kept, so repeated calls share one library and its list of
    // errors.
    if (!library) library = &tarn::ContentLibrary::Install(runtime, folder.Path());
    return *library;
}

nlohmann::json GameContentFixture::JournalCall(const std::string& operation, const json& arg) {
    // The target is always "Root", the name Spawn gives the object inside its template.
    json call = {{"target", {{"object", "Root"}, {"component", "TestJournal"}}}, {"call", operation}};
    // A null argument is left out of the call altogether.
    if (!arg.is_null()) call["arg"] = arg;
    return call;
}

tarn::GameObject* GameContentFixture::Spawn(const json& components, bool active, const std::string& name) {
    json all = json::array({{{"type", "TestJournal"}}});
    for (const auto& component : components) all.push_back(component);
    // The counter gives each spawn its own path, so a later template doesn't overwrite an earlier
    // one.
    const std::string path = "Prefab/Spawn" + std::to_string(spawned++);
    Write(path + ".json", json{{"kind", "template"}, {"root", {{"name", "Root"}, {"active", active}, {"components", all}}}});
    tarn::ObjectTemplate* prefab = Library().LoadTemplate(path);
    if (!prefab || !Library().errors().empty()) {
        ADD_FAILURE() << (Library().errors().empty() ? "no template" : Library().errors().front().ToString());
        return nullptr;
    }
    tarn::GameObject* root = runtime.Instantiate(*prefab);
    // Renamed only after instantiation, because the authored references inside the template look
    // for "Root".
    root->SetName(name);
    return root;
}

}  // namespace game_test

TARN_REFLECT(game_test::TestJournal, "TestJournal") {
    using game_test::TestJournal;
    // Content calls these methods by the names given here, so they have to match the operation
    // strings used in the JSON.
    type.Operation("Note", &TestJournal::Note)
        .Operation("NoteFloat", &TestJournal::NoteFloat)
        .Operation("NoteOtherFloat", &TestJournal::NoteOtherFloat)
        .Operation("NotePayload", &TestJournal::NotePayload);
}

