/*
 * Exercises the loading of assets, templates and scenes from JSON, from the text of a file to live
 * objects whose references and authored calls work. Most tests write files into a temporary
 * folder, load them through a library installed in a Runtime, instantiate the result and look at
 * the Everything component or the counter asset. The others feed in faulty content and compare the
 * reported faults, which name the file and the place in it. A fault is expected to cost only the
 * faulty part wherever the rest can still be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ContentTypes.h"
#include "engine/content/ContentLibrary.h"
#include "support/TempFolder.h"

using namespace tarn;
using namespace content_test;
using json = nlohmann::json;

namespace {

// The folder is declared before the runtime and so outlives it on destruction. The library is held
// by a plain pointer that the fixture does not delete.
class ContentLibraryTest : public ::testing::Test {
protected:
    // Without this overload a string literal would be ambiguous, as it converts equally well to
    // std::string and to json.
    void Write(const std::string& path, const char* text) { Write(path, std::string(text)); }
    void Write(const std::string& path, const std::string& text) {
        // Creates the folders in the path first, so a test can name a nested file directly.
        std::filesystem::create_directories((folder / path).parent_path());
        tarn::testing::WriteFileBytes(folder / path, text);
    }
    void Write(const std::string& path, const json& document) { Write(path, document.dump(2)); }
    ContentLibrary& Library() {
        // Installed on first use and then reused, so errors gather in one library. A test that
        // goes straight to the runtime has to call Library() beforehand.
        if (!library) library = &ContentLibrary::Install(runtime, folder.Path());
        return *library;
    }
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (const auto& error : Library().CheckAll()) lines.push_back(error.ToString());
        return lines;
    }

    tarn::testing::TempFolder folder;
    Runtime runtime;
    ContentLibrary* library = nullptr;
};

// Builds the JSON of a counter asset. Without next the field is left out altogether rather than
// written as null.
json Counter(int count, const char* next = nullptr) {
    json fields = {{"count", count}};
    if (next) fields["next"] = {{"asset", next}};
    return {{"kind", "asset"}, {"type", "TestCounter"}, {"fields", fields}};
}

}  // namespace

TEST_F(ContentLibraryTest, EveryFieldKindReadsFromJsonAndWritesBack) {
    Write("Assets/Counter.json", Counter(3));
    Write("Prefab/Empty.json", json{{"kind", "template"}, {"root", {{"name", "Empty"}}}});
    json fields = {
        {"_flag", true},
        {"_number", 42},
        {"_ratio", 0.25},
        {"_text", "hello"},
        {"_mood", "Happy"},
        {"_size", {120, 80}},
        {"_offset", {1, 2, 3}},
        {"_tint", "#FF800080"},
        {"_arrDelays", {0.5, 1.5}},
        {"_lstAnswers", {{{"isCorrect", true}, {"score", 2}, {"label", "key"}, {"steps", {1, 2}}}}},
        {"_target", {{"object", "Root/Child"}}},
        {"_peer", {{"object", "Root/Child", "component"}}},
        {"_counter", {{"asset", "Assets/Counter"}}},
        {"_prefab", {{"template", "Prefab/Empty"}}},
        {"_named", {{"asset", "Assets/Counter"}}},
    };
    // A component is named by two keys, the path of its object and its type. This replaces the
    // value given to _peer in the list above.
    fields["_peer"] = {{"object", "Root/Child"}, {"component", "TestEverything"}};
    Write("Prefab/Thing.json",
          json{{"kind", "template"},
               {"root",
                {{"name", "Root"},
                 {"components", {{{"type", "TestEverything"}, {"fields", fields}}}},
                 {"children", {{{"name", "Child"}, {"components", {{{"type", "TestEverything"}}}}}}}}}});

    ObjectTemplate* prefab = Library().LoadTemplate("Prefab/Thing");
    ASSERT_NE(prefab, nullptr);
    // The message is streamed only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(Library().errors().empty()) << Library().errors().front().ToString();
    GameObject* root = runtime.Instantiate(*prefab);
    auto* everything = root->GetComponent<Everything>();
    // The digits are read as red, green, blue, alpha: FF gives 1, 80 gives 128/255 and 00 gives 0.
    EXPECT_EQ(everything->_tint, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
    EXPECT_EQ(everything->_named.get()->Label(), "counter");

    json back = Library().EncodeFields(*everything);
    // Colours are written back as four numbers, not as the hex text they were read from.
    fields["_tint"] = {1, 128 / 255.0f, 0, 128 / 255.0f};
    // Only the keys set above are compared. A key missing from the result comes back as null from
    // operator[] and so fails the comparison.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        json expected = it.value();
        // Vector, colour and delay elements are held as floats, so the expected numbers go through
        // float as well. The list of answers starts with an object and is left as it is.
        if (expected.is_array() && !expected.empty() && expected[0].is_number()) {
            for (auto& v : expected) v = v.get<float>();
        }
        EXPECT_EQ(back[it.key()], expected) << it.key();
    }
}

TEST_F(ContentLibraryTest, TwoInstancesAreIndependentTreesSharingAssets) {
    Write("Assets/Counter.json", Counter(0));
    Write("Prefab/Pair.json",
          json{{"kind", "template"},
               {"root",
                {{"name", "Pair"},
                 {"components",
                  {{{"type", "TestEverything"},
                    {"fields",
                     {{"_peer", {{"object", "Pair/Other"}, {"component", "TestEverything"}}},
                      {"_counter", {{"asset", "Assets/Counter"}}}}}}}},
                 {"children", {{{"name", "Other"}, {"components", {{{"type", "TestEverything"}}}}}}}}}});
    ObjectTemplate* prefab = Library().LoadTemplate("Prefab/Pair");
    ASSERT_NE(prefab, nullptr);
    GameObject* first = runtime.Instantiate(*prefab);
    GameObject* second = runtime.Instantiate(*prefab);
    auto* a = first->GetComponent<Everything>();
    auto* b = second->GetComponent<Everything>();
    // The path in the template is resolved anew for each instance, so each _peer must point into
    // its own tree and not into the first one or the template.
    EXPECT_EQ(a->_peer.get(), first->transform().GetChild(0)->gameObject().GetComponent<Everything>());
    EXPECT_EQ(b->_peer.get(), second->transform().GetChild(0)->gameObject().GetComponent<Everything>());
    EXPECT_NE(a->_peer.get(), b->_peer.get());
    EXPECT_EQ(a->_counter.get(), b->_counter.get());
    // Both instances use the one counter, which must be enabled once and not once per instance.
    EXPECT_EQ(a->_counter->enables, 1);
}

TEST_F(ContentLibraryTest, AssetsReferringToEachOtherInARingLoad) {
    // A names B and B names A. A loader that followed references before recording the asset being
    // loaded would go round without end.
    Write("A.json", Counter(1, "B"));
    Write("B.json", Counter(2, "A"));
    auto* a = dynamic_cast<CounterAsset*>(Library().LoadAsset("A"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->next);
    EXPECT_EQ(a->next->count, 2);
    // Two steps round the ring must come back to the same object, not to a second copy of A.
    EXPECT_EQ(a->next->next.get(), a);
}

TEST_F(ContentLibraryTest, AuthoredCallsWithFixedAndPassedArguments) {
    Write("Assets/Counter.json", Counter(0));
    // Covers a fixed text, a call without argument, an object passed as argument, and a target
    // that is the object itself because no component is named.
    json onDone = json::array({
        {{"target", {{"object", "Root"}, {"component", "TestEverything"}}}, {"call", "Note"}, {"arg", "fixed text"}},
        {{"target", {{"asset", "Assets/Counter"}}}, {"call", "Bump"}},
        {{"target", {{"object", "Root"}, {"component", "TestEverything"}}}, {"call", "NoteObject"}, {"arg", {{"object", "Root/Child"}}}},
        {{"target", {{"object", "Root/Child"}}}, {"call", "SetActive"}, {"arg", false}},
    });
    // This list passes an int when invoked. An entry with its own arg uses that, and one without
    // takes the passed value if its operation wants one.
    json onScore = json::array({
        {{"target", {{"object", "Root"}, {"component", "TestEverything"}}}, {"call", "NoteInt"}},
        {{"target", {{"object", "Root"}, {"component", "TestEverything"}}}, {"call", "Ping"}},
        {{"target", {{"object", "Root"}, {"component", "TestEverything"}}}, {"call", "Ping"}, {"arg", 3}},
        {{"target", {{"asset", "Assets/Counter"}}}, {"call", "Add"}},
        {{"target", {{"asset", "Assets/Counter"}}}, {"call", "Add"}, {"arg", 100}},
    });
    Write("Prefab/Calls.json",
          json{{"kind", "template"},
               {"root",
                {{"name", "Root"},
                 {"components", {{{"type", "TestEverything"}, {"fields", {{"_onDone", onDone}, {"_onScore", onScore}}}}}},
                 {"children", {{{"name", "Child"}}}}}}});
    ObjectTemplate* prefab = Library().LoadTemplate("Prefab/Calls");
    ASSERT_TRUE(Library().errors().empty()) << Library().errors().front().ToString();
    GameObject* root = runtime.Instantiate(*prefab);
    auto* everything = root->GetComponent<Everything>();
    // Loading the path again gives the asset the calls point to, so their effect can be read from
    // it.
    auto* counter = dynamic_cast<CounterAsset*>(Library().LoadAsset("Assets/Counter"));

    everything->_onDone.Invoke();
    // The calls run in the order written; NoteObject leaves the name of the object it was given.
    EXPECT_EQ(everything->received, (std::vector<std::string>{"fixed text", "Child"}));
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(root->transform().GetChild(0)->gameObject().activeSelf());

    everything->_onScore.Invoke(7);
    // The first two entries are left from _onDone. NoteInt takes the passed 7, the bare Ping
    // ignores it, and the last Ping uses its fixed 3.
    EXPECT_EQ(everything->received, (std::vector<std::string>{"fixed text", "Child", "int 7", "ping", "ping x3"}));
    // 1 from Bump, 7 passed to the first Add and 100 fixed in the second make 108.
    EXPECT_EQ(counter->count, 1 + 7 + 100);
}

TEST_F(ContentLibraryTest, EachFaultIsReportedWithFileAndPointer) {
    struct Case {
        std::string file;
        std::string text;
        std::string expected;
    };
    // Leaves four brackets open after the fields value: the component, the component list, the
    // root and the document. Each case that uses it therefore ends in }]}} after its own fields.
    const std::string node = R"({"kind": "template", "root": {"name": "Root", "components": [{"type": "TestEverything", "fields": )";
    const std::vector<Case> cases = {
        {"syntax", "{\"kind\": \"asset\",\n  \"type\": }", "syntax.json:2:11: syntax error while parsing value"},
        {"unknown_type", R"({"kind": "asset", "type": "NoSuchType"})", "unknown_type.json:/type: unknown asset type 'NoSuchType'"},
        {"unknown_field", node + R"({"_nope": 1}}]}})", "unknown_field.json:/root/components/0/fields/_nope: unknown field '_nope' of TestEverything"},
        {"wrong_value", node + R"({"_number": "ten"}}]}})", "wrong_value.json:/root/components/0/fields/_number: expected an integer, got a string"},
        {"bad_enum", node + R"({"_mood": "Angry"}}]}})", "bad_enum.json:/root/components/0/fields/_mood: expected one of Calm, Happy, Sad, got \"Angry\""},
        {"no_asset", node + R"({"_counter": {"asset": "Missing"}}}]}})", "no_asset.json:/root/components/0/fields/_counter/asset: unresolved reference: no asset 'Missing'"},
        {"no_object", node + R"({"_target": {"object": "Root/Ghost"}}}]}})", "no_object.json:/root/components/0/fields/_target/object: unresolved reference: no object at 'Root/Ghost'"},
        {"unknown_operation", node + R"({"_onDone": [{"target": {"object": "Root", "component": "TestEverything"}, "call": "Fly"}]}}]}})",
         "unknown_operation.json:/root/components/0/fields/_onDone/0/call: unknown operation 'Fly' of TestEverything"},
        {"wrong_argument", node + R"({"_onDone": [{"target": {"object": "Root", "component": "TestEverything"}, "call": "NoteInt", "arg": true}]}}]}})",
         "wrong_argument.json:/root/components/0/fields/_onDone/0/arg: expected an integer, got a boolean"},
        {"missing_argument", node + R"({"_onDone": [{"target": {"object": "Root", "component": "TestEverything"}, "call": "NoteInt"}]}}]}})",
         "missing_argument.json:/root/components/0/fields/_onDone/0/call: operation 'NoteInt' needs an argument that this list does not pass"},
    };
    for (const auto& c : cases) Write(c.file + ".json", c.text);
    std::vector<std::string> lines = ErrorLines();
    // One line per file also shows that no fault sets off a second one.
    ASSERT_EQ(lines.size(), cases.size());
    for (const auto& c : cases) {
        // Only the start of a line is compared, since the parser's own message goes on after the
        // expected words. The order of the files is left open.
        bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(c.expected, 0) == 0; });
        EXPECT_TRUE(found) << c.expected;
    }
}

TEST_F(ContentLibraryTest, AllFaultsOfAFileComeAtOnce) {
    Write("many.json", R"({"kind": "template", "root": {"name": "Root", "extra": 1, "components": [
        {"type": "TestEverything", "fields": {"_number": 1.5, "_flag": 3}}, {"type": "Nope"}]}})");
    std::vector<std::string> lines = ErrorLines();
    // The faults of the object tree come before those of the field values, and the fields come by
    // name, so _flag precedes _number although it is written after it. Neither 1.5 nor 3 is
    // converted to fit its field.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "many.json:/root/extra: unknown key 'extra' in an object node",
                         "many.json:/root/components/1/type: unknown component type 'Nope'",
                         "many.json:/root/components/0/fields/_flag: expected a boolean, got an integer",
                         "many.json:/root/components/0/fields/_number: expected an integer, got a number",
                     }));
}

TEST_F(ContentLibraryTest, SkeletonFilesAreCheckedByTheSkeletonLoader) {
    Write("Assets/Counter.json", Counter(1));
    Write("art/hero.skeleton.json", R"({"bones": [{"name": "root"}], "slots": [], "skins": [], "animations": []})");
    Write("art/broken.skeleton.json", R"({"bones": [{"name": "root", "length": "long"}]})");
    std::vector<std::string> lines = ErrorLines();
    // The counter and the hero skeleton add no line, so the single fault has to come from the
    // broken skeleton.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("art/broken.skeleton.json:/bones/0/length: ", 0), 0u) << lines[0];
}

TEST_F(ContentLibraryTest, PathsOutsideTheContentFolderAreRefused) {
    Write("Assets/Counter.json", Counter(0));
    // The file outside really exists, so a null result for it cannot be put down to a missing
    // file.
    Write("../outside.json", Counter(0));
    Log::ClearEntries();
    // The third path enters a folder before climbing out. The fourth would reach an existing file
    // on disk, yet its doubled slash is refused too.
    for (const char* path : {"/etc/passwd", "../outside", "Assets/../../outside", "Assets//Counter", ""}) {
        EXPECT_EQ(Library().Load(path), nullptr) << path;
    }
    EXPECT_TRUE(Log::Contains("paths that leave the content folder are refused"));
    EXPECT_TRUE(Log::Contains("absolute paths are refused"));
    // The plain spelling still loads after the refusals.
    EXPECT_NE(Library().Load("Assets/Counter"), nullptr);
}

// A fault drops the faulty part only: the scene loads without the unknown component, and the fault
// is logged once, as the checker prints it. A file that is no scene at all leaves the game where it is.
TEST_F(ContentLibraryTest, BrokenSceneLoadsWithoutItsFaultyPartsAndSaysWhy) {
    Write("Scenes/Good.json", json{{"kind", "scene"}, {"roots", {{{"name", "Camera"}}, {{"name", "Canvas"}}}}});
    Write("Scenes/Faulty.json",
          json{{"kind", "scene"},
               {"roots",
                {{{"name", "X"}, {"components", {{{"type", "Ghost"}}, {{"type", "TestEverything"}}}}}}}});
    Write("Scenes/Unreadable.json", "{\"kind\": \"scene\", ");
    // The scenes below are asked of the runtime, so the library has to be installed before the
    // first one.
    Library();
    ASSERT_TRUE(runtime.LoadScene("Good"));
    // Drops earlier entries, so the count below covers the loading of this scene alone.
    Log::ClearEntries();
    ASSERT_TRUE(runtime.LoadScene("Faulty"));
    // The component listed after the unknown one must still be there.
    EXPECT_NE(runtime.activeScene()->FindRoot("X")->GetComponent<Everything>(), nullptr);
    const std::string line = "Scenes/Faulty.json:/roots/0/components/0/type: unknown component type 'Ghost'";
    auto entries = Log::Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [&](const LogEntry& entry) { return entry.text == line; }),
              1);

    // Goes back to a known scene, so that its name afterwards shows whether the failed load
    // changed anything.
    ASSERT_TRUE(runtime.LoadScene("Good"));
    EXPECT_FALSE(runtime.LoadScene("Unreadable"));
    EXPECT_EQ(runtime.activeScene()->name(), "Good");
    // The text breaks off after 18 characters, so the error is placed at column 19.
    EXPECT_TRUE(
        Log::Contains("scene 'Unreadable' failed to load: Scenes/Unreadable.json:1:19: syntax error"));
}

// One missing icon once emptied a whole answer list, and with it a stage's buttons.
TEST_F(ContentLibraryTest, AFaultyElementDropsOnlyItself) {
    Write(
        "Prefab/Answers.json",
        R"({"kind": "template", "root": {"name": "Root", "components": [{"type": "TestEverything", "fields": {
        "_lstAnswers": [{"label": "first", "score": 1}, {"label": "second", "score": "high"}, {"label": "third", "nope": 1}, 7],
        "_arrDelays": [0.5, "soon", 1.5],
        "_onDone": [{"target": {"object": "Root", "component": "TestEverything"}, "call": "Fly"},
                    {"target": {"object": "Root", "component": "TestEverything"}, "call": "Note", "arg": "still called"}]}}]}})");
    ObjectTemplate* prefab = Library().LoadTemplate("Prefab/Answers");
    ASSERT_NE(prefab, nullptr);
    // The five are the score "high", the unknown key nope, the bare 7, the delay "soon" and the
    // call Fly.
    EXPECT_EQ(Library().errors().size(), 5u);
    auto* everything = runtime.Instantiate(*prefab)->GetComponent<Everything>();
    // Only the 7 is lost as a whole element, as it is no object. The second and third answers lose
    // just their faulty field.
    ASSERT_EQ(everything->_lstAnswers.size(), 3u);
    EXPECT_EQ(everything->_lstAnswers[0].score, 1);
    EXPECT_EQ(everything->_lstAnswers[1].label, "second");
    // A field whose value is refused keeps its default.
    EXPECT_EQ(everything->_lstAnswers[1].score, 0);
    EXPECT_EQ(everything->_lstAnswers[2].label, "third");
    // The remaining delays close up in their order, with no placeholder for the dropped one.
    EXPECT_EQ(everything->_arrDelays, (std::vector<float>{0.5f, 1.5f}));
    // The unknown call before it must not keep the second call from running.
    everything->_onDone.Invoke();
    EXPECT_EQ(everything->received, std::vector<std::string>{"still called"});
}

TEST_F(ContentLibraryTest, DuplicateKeysAndNumbersBeyondAFloatAreFaults) {
    Write(
        "f.json",
        R"({"kind": "template", "root": {"name": "Root", "components": [{"type": "TestEverything", "fields": {
        "_ratio": 1e308, "_size": [1, 1e39], "_lstAnswers": [{"label": "a", "label": "b"}]}}]}})");
    // 1e308 fits a double and 1e39 does too, but a float ends near 3.4e38, so both pass the parser
    // and are refused by their fields. The vector is reported as a whole, without the index of the
    // bad number.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{
                  "f.json:/root/components/0/fields/_lstAnswers/0/label: the key 'label' is written twice in "
                  "one object; only the last would count",
                  "f.json:/root/components/0/fields/_ratio: expected a finite number, got 1e+308, which is "
                  "beyond a float",
                  "f.json:/root/components/0/fields/_size: expected a 2D vector [x, y], got an array",
              }));
}

TEST_F(ContentLibraryTest, FilesFromTextLoadLikeFilesInTheFolder) {
    // The path is given without .json, as in references. No such file is in the folder, so the
    // scene's reference can only be met by this text.
    ASSERT_TRUE(Library().LoadFromText("Assets/Counter", Counter(5).dump()));
    ASSERT_TRUE(Library().LoadFromText(
        "Scenes/Menu", json{{"kind", "scene"},
                            {"roots", {{{"name", "Menu"}, {"components", {{{"type", "TestEverything"}, {"fields", {{"_counter", {{"asset", "Assets/Counter"}}}}}}}}}}}}
                           .dump()));
    ASSERT_TRUE(runtime.LoadScene("Menu"));
    auto* menu = runtime.activeScene()->FindRoot("Menu")->GetComponent<Everything>();
    EXPECT_EQ(menu->_counter->count, 5);

    // Text that does not parse is still accepted with true, and the syntax error goes to errors().
    // A caller cannot tell from the result alone that the content is usable.
    ASSERT_TRUE(Library().LoadFromText("Broken", "{\"kind\": "));
    EXPECT_EQ(Library().errors().back().ToString().rfind("Broken.json:1:10: syntax error", 0), 0u) << Library().errors().back().ToString();

    Log::ClearEntries();
    // A path that is already loaded keeps its first content, so objects that refer to it do not
    // change underneath; the count of 5 at the end confirms this.
    EXPECT_FALSE(Library().LoadFromText("Assets/Counter", Counter(6).dump()));
    EXPECT_TRUE(Log::Contains("content 'Assets/Counter' cannot be loaded from text: it is already loaded"));
    EXPECT_FALSE(Library().LoadFromText("../Escape", Counter(6).dump()));
    EXPECT_TRUE(Log::Contains("content '../Escape' cannot be loaded from text: paths that leave the content folder are refused"));
    EXPECT_EQ(menu->_counter->count, 5);
}

// A name that is not a string (found by the content loader fuzzer) and a number beyond a double
// once threw out of the loader.
TEST_F(ContentLibraryTest, ValuesOfAnUnexpectedKindAreFaultsNotExceptions) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"kind": "template", "root": {"name": 5}})", "f.json:/root/name: an object node needs a non-empty \"name\""},
        {R"({"kind": "scene", "roots": [{"name": ["Camera"]}]})", "f.json:/roots/0/name: an object node needs a non-empty \"name\""},
        {R"({"kind": "asset", "type": "TestCounter", "fields": {"count": 1e400}})", "f.json:/: number overflow parsing '1e400'"},
    };
    // A path can be given from text only once per library, so each case gets its own runtime and
    // library to use "f" again.
    for (const auto& c : cases) {
        Runtime fresh;
        ContentLibrary library(fresh, folder.Path());
        ASSERT_TRUE(library.LoadFromText("f", c.text)) << c.text;
        ASSERT_FALSE(library.errors().empty()) << c.text;
        EXPECT_EQ(library.errors().front().ToString(), c.expected);
        // What is left of a faulty template must also instantiate without throwing. The null check
        // covers the cases that yield no template.
        if (auto* loaded = library.LoadTemplate("f")) fresh.Instantiate(*loaded);
    }
}

TEST_F(ContentLibraryTest, AnUnknownComponentKeepsTheSlotsOfTheOthers) {
    // Names the component by type only, which here means the first TestEverything on the object,
    // after the unknown one.
    json peerOfFirst = {{"object", "Root"}, {"component", "TestEverything"}};
    json onDone = json::array({{{"target", peerOfFirst}, {"call", "Note"}, {"arg", "first"}}});
    Write("Prefab/Slots.json",
          json{{"kind", "template"},
               {"root",
                {{"name", "Root"},
                 {"components",
                  {{{"type", "Ghost"}},
                   {{"type", "TestEverything"}, {"fields", {{"_peer", peerOfFirst}, {"_onDone", onDone}}}},
                   {{"type", "TestEverything"}}}}}}});
    ObjectTemplate* prefab = Library().LoadTemplate("Prefab/Slots");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(Library().errors().size(), 1u);
    GameObject* root = runtime.Instantiate(*prefab);
    std::vector<Everything*> both = root->GetComponents<Everything>();
    ASSERT_EQ(both.size(), 2u);
    // If dropping the unknown component moved the others up while references still counted it,
    // _peer and the call would land on the second component instead of the first.
    EXPECT_EQ(both[0]->_peer.get(), both[0]);
    both[0]->_onDone.Invoke();
    EXPECT_EQ(both[0]->received, std::vector<std::string>{"first"});
    EXPECT_TRUE(both[1]->received.empty());
}

TEST_F(ContentLibraryTest, SceneReferencesReachAcrossRoots) {
    Write("Scenes/Two.json", R"({"kind": "scene", "roots": [
        {"name": "Camera", "components": [{"type": "TestEverything"}]},
        {"name": "Canvas", "components": [{"type": "TestEverything", "fields": {
            "_peer": {"object": "Camera", "component": "TestEverything"},
            "_target": {"object": "Camera"},
            "_onDone": [{"target": {"object": "Camera", "component": "TestEverything"}, "call": "Note", "arg": "from canvas"}]}}]}]})");
    Library();
    // Picks an empty text when there are no errors, since front() on an empty list is undefined.
    ASSERT_TRUE(runtime.LoadScene("Two")) << (Library().errors().empty() ? "" : Library().errors().front().ToString());
    GameObject* camera = runtime.activeScene()->FindRoot("Camera");
    auto* canvas = runtime.activeScene()->FindRoot("Canvas")->GetComponent<Everything>();
    // The first part of a path names a root of the scene, so an object under one root can refer to
    // another root.
    EXPECT_EQ(canvas->_target.get(), camera);
    EXPECT_EQ(canvas->_peer.get(), camera->GetComponent<Everything>());
    canvas->_onDone.Invoke();
    // The call must run on the Camera's component although the Canvas component holds the list.
    EXPECT_EQ(camera->GetComponent<Everything>()->received, std::vector<std::string>{"from canvas"});
    EXPECT_TRUE(canvas->received.empty());
}

TEST_F(ContentLibraryTest, TreesDeeperThanTheLimitAreCutWithAFault) {
    // Wraps a leaf in the given number of objects, which makes levels + 1 nodes in a single chain.
    // Loops build the text, so even a great depth needs no recursion here.
    auto nested = [](int levels) {
        std::string text = R"({"kind": "template", "root": )";
        for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
        text += R"({"name": "leaf"})";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text + "}";
    };
    // 255 wrappers and the leaf are 256 levels, exactly the limit, and must pass without a fault.
    ASSERT_TRUE(Library().LoadFromText("Fits", nested(255)));
    EXPECT_TRUE(Library().errors().empty());
    EXPECT_EQ(Library().LoadTemplate("Fits")->nodeCount(), 256);

    ASSERT_TRUE(Library().LoadFromText("Deep", nested(20000)));
    // The 19745 levels beyond the limit give one fault together, not one each.
    ASSERT_EQ(Library().errors().size(), 1u);
    const ContentError& fault = Library().errors().front();
    EXPECT_EQ(fault.message, "objects nest deeper than 256 levels");
    EXPECT_EQ(fault.pointer.rfind("/root/children/0/children/0/", 0), 0u);
    ObjectTemplate* cut = Library().LoadTemplate("Deep");
    // The upper 256 levels are kept, and the cut template can still be instantiated.
    EXPECT_EQ(cut->nodeCount(), 256);
    runtime.Instantiate(*cut);
}
