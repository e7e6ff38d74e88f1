// Feeds arbitrary bytes to the content loader as one content file (an asset, a template or a
// scene, whichever it says it is), then instantiates what loaded, runs its authored calls and
// steps a few frames. Bad content may only ever produce content errors.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
// The test types give the fuzzer every kind of authored field: records, enums, lists,
// references, interface slots and callback lists.
#include "tests/engine/content/ContentTypes.cpp"

namespace {

// Other files the input may refer to, so that references can resolve.
constexpr std::string_view kCounter = R"({"kind": "asset", "type": "TestCounter", "fields": {"count": 1}})";
constexpr std::string_view kChild = R"({"kind": "template", "root": {"name": "Child", "components": [{"type": "TestEverything"}]}})";

void Exercise(tarn::ContentLibrary& library, tarn::GameObject& object) {
    for (tarn::Component* component : object.GetComponents<tarn::Component>()) {
        library.EncodeFields(*component);
        if (auto* everything = dynamic_cast<content_test::Everything*>(component)) {
            everything->_onDone.Invoke();
            everything->_onScore.Invoke(3);
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) Exercise(library, object.transform().GetChild(i)->gameObject());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarn::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarn::Runtime runtime;
    // Rooted at the shipped content, so that an input made from a shipped file finds what it names.
    tarn::ContentLibrary& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
    library.LoadFromText("Assets/Counter", kCounter);
    library.LoadFromText("Prefab/Child", kChild);
    library.LoadFromText("Scenes/Input", std::string_view(reinterpret_cast<const char*>(data), size));

    if (tarn::Object* loaded = library.Load("Scenes/Input")) {
        if (auto* asset = dynamic_cast<tarn::DataAsset*>(loaded)) library.EncodeFields(*asset);
        if (auto* objectTemplate = dynamic_cast<tarn::ObjectTemplate*>(loaded)) {
            tarn::GameObject* first = runtime.Instantiate(*objectTemplate);
            // Content may destroy its own objects while it runs: only live ones are touched after.
            tarn::Ref<tarn::GameObject> second(runtime.Instantiate(*objectTemplate, &first->transform()));
            Exercise(library, *first);
            runtime.Step(1 / 60.0);
            if (second) runtime.Destroy(second.get());
            runtime.Step(1 / 60.0);
        }
    } else if (runtime.LoadScene("Input")) {
        for (const auto& root : runtime.activeScene()->roots()) Exercise(library, *root);
        runtime.Step(1 / 60.0);
    }
    tarn::Log::ClearEntries();
    return 0;
}
