/*
 * Times three stages of bringing in one generated template of 500 nodes: parsing its JSON, loading
 * it into an ObjectTemplate, and instantiating that template. MakeNode builds the document
 * recursively and TemplateText keeps the resulting text, so all three benchmarks work on the same
 * input. BenchButton is the component the items carry; its reflected names tie the generated JSON
 * to the C++ fields.
 */
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace {

using json = nlohmann::json;

constexpr int kObjects = 500;

// A button-like component with the usual kinds of authored fields.
class BenchButton : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Click() { ++_count; }

private:
    std::string _label;
    float _delay = 0;
    int _count = 0;
    tarn::Ref<tarn::GameObject> _target;
    tarn::Ref<BenchButton> _next;
    tarn::CallbackList<> _onClick;
};

}  // namespace

// MakeNode writes these names into the JSON, as the component type, the field keys and the call in
// _onClick, so a rename has to be made in both places.
TARN_REFLECT(BenchButton, "BenchButton") {
    type.Field("_label", &BenchButton::_label)
        .Field("_delay", &BenchButton::_delay)
        .Field("_count", &BenchButton::_count)
        .Field("_target", &BenchButton::_target)
        .Field("_next", &BenchButton::_next)
        .Field("_onClick", &BenchButton::_onClick)
        .Operation("Click", &BenchButton::Click);
}

namespace {

// Root > 10 panels > 7 rows each > up to 6 items each, cut at kObjects nodes. Every node is
// placed and has transform fields; every item has a BenchButton that refers to its row, to the
// item before it, and calls SetActive on its row and Click on itself.
json MakeNode(const std::string& name, const std::string& path, int depth, int& budget) {
    // Children per node, indexed by depth 0 to 2. Items at depth 3 return before the loop that
    // reads it, so a deeper tree needs more entries here.
    static const int kFanout[] = {10, 7, 6};
    json node = {{"name", name},
                 {"position", {depth * 10, -depth * 5, 0}},
                 {"transform", {{"fields", {{"localEulerAngles", {0, 0, depth * 15}}, {"localScale", {1, 1, 1}}}}}}};
    if (depth == 3) {
        // The path without its last part is the parent: for Root/Root_2/Root_2_3/Root_2_3_4 the
        // row is Root/Root_2/Root_2_3.
        const std::string row = path.substr(0, path.rfind('/'));
        json self = {{"object", path}, {"component", "BenchButton"}};
        json fields = {
            {"_label", name},
            {"_delay", 0.25},
            {"_count", depth},
            {"_target", {{"object", row}}},
            {"_onClick", json::array({{{"target", {{"object", row}}}, {"call", "SetActive"}, {"arg", false}},
                                      {{"target", self}, {"call", "Click"}}})},
        };
        // The last character of the name is the item's index in its row. Item 0 has none before it
        // and gets no _next; item 4 has its path's final 4 turned into 3. This holds only while a
        // row has at most ten items, so that the index stays one digit.
        if (name.back() != '0') {
            std::string previous = path;
            previous.back() = static_cast<char>(previous.back() - 1);
            fields["_next"] = {{"object", previous}, {"component", "BenchButton"}};
        }
        node["components"] = json::array({{{"type", "BenchButton"}, {"fields", fields}}});
        return node;
    }
    json children = json::array();
    for (int i = 0; i < kFanout[depth] && budget > 0; ++i) {
        // The budget is shared by the whole recursion and is charged before the child builds its
        // own children, so the tree is filled depth first and only its end is cut.
        --budget;
        std::string child = name + "_" + std::to_string(i);
        children.push_back(MakeNode(child, path + "/" + child, depth + 1, budget));
    }
    node["children"] = std::move(children);
    return node;
}

std::string MakeTemplateText() {
    // The root is not charged to the budget, hence one less. A full panel takes 1 + 7 + 42 = 50
    // nodes; nine of them leave 49 of the 499, so the last row gets five items instead of six and
    // the total is exactly 500.
    int budget = kObjects - 1;
    json document = {{"kind", "template"}, {"root", MakeNode("Root", "Root", 0, budget)}};
    return document.dump(2);
}

const std::string& TemplateText() {
    // Built on the first call. The benchmarks fetch it before their timed loops, so generating it
    // is never measured.
    static const std::string text = MakeTemplateText();
    return text;
}

// The JSON parse alone, to see what share of a load the decoding takes.
void BM_ParseTemplateJson(benchmark::State& state) {
    const std::string& text = TemplateText();
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTemplateJson)->Unit(benchmark::kMicrosecond);

// Parse and decode into a template, as the first use of a file does.
void BM_LoadTemplate500(benchmark::State& state) {
    const std::string& text = TemplateText();
    tarn::Runtime runtime;
    for (auto _ : state) {
        // A new library in each iteration makes every load a first one; its construction and
        // destruction are part of the time. The text is handed in directly, so the folder need not
        // exist.
        tarn::ContentLibrary library(runtime, "/nonexistent/tarn-bench-content");
        library.LoadFromText("Prefab/Panel", text);
        tarn::ObjectTemplate* loaded = library.LoadTemplate("Prefab/Panel");
        // The node count is checked as well, because the item rate below assumes kObjects nodes
        // per load.
        if (!loaded || !library.errors().empty() || loaded->nodeCount() != kObjects) {
            state.SkipWithError("the generated template does not load cleanly");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadTemplate500)->Unit(benchmark::kMicrosecond);

// Instantiating the loaded template: objects, components, fields, references and calls.
void BM_InstantiateTemplate500(benchmark::State& state) {
    tarn::Runtime runtime;
    tarn::Log::SetStderrEnabled(false);
    tarn::ContentLibrary library(runtime, "/nonexistent/tarn-bench-content");
    library.LoadFromText("Prefab/Panel", TemplateText());
    tarn::ObjectTemplate* loaded = library.LoadTemplate("Prefab/Panel");
    if (!loaded || !library.errors().empty()) {
        state.SkipWithError("the generated template does not load cleanly");
        return;
    }
    runtime.RegisterScene("bench", [](tarn::Scene&, std::string&) { return true; });
    runtime.LoadScene("bench");
    for (auto _ : state) {
        tarn::GameObject* made = runtime.Instantiate(*loaded);
        // Removal is kept out of the measured time. The step lets the destroyed instance go at the
        // end of its frame, so that instances do not pile up from one iteration to the next.
        state.PauseTiming();
        runtime.Destroy(made);
        runtime.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_InstantiateTemplate500)->Unit(benchmark::kMicrosecond);

}  // namespace
