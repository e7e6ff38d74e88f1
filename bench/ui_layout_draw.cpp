/*
 * Times the UI's layout and drawing with Google Benchmark on one fixed scene, against a
 * NullRenderBackend. Each benchmark builds its own Screenful ahead of its loop, so building the
 * scene and its first Step stay out of the measured time. The loops then run layout alone, layout
 * after a width change, drawing alone, layout with drawing, or a whole Step. All of them count
 * kRows * kPerRow items per iteration, so their rates read as widgets per second and can be
 * compared.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextureLibrary.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

using namespace tarn;

namespace {

constexpr int kRows = 20, kPerRow = 10;

// The object is created with a RectTransform handed in as its transform, which is what makes the
// static_cast below valid. The returned pointer is borrowed; the caller must not delete it.
RectTransform* MakeRect(Runtime& runtime, const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    GameObject* object = runtime.CreateGameObject(name, &parent, std::make_unique<RectTransform>());
    auto* rect = static_cast<RectTransform*>(&object->transform());
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// A phone-profile canvas of 200 widgets in 20 laid-out rows: pictures, buttons and labels.
struct Screenful {
    Runtime runtime;
    // Borrowed: the runtime owns the backend as its service. It is kept under its concrete type
    // because BM_DrawPass reads FrameStats from it.
    NullRenderBackend* backend = nullptr;
    std::vector<RectTransform*> rows;

    Screenful() {
        Log::SetStderrEnabled(false);
        Screen::Of(runtime).SetProfile(DeviceProfile::Phone());
        // The path is joined by literal concatenation, so TARN_SOURCE_DIR has to be defined as a
        // string literal.
        TextureLibrary::Of(runtime).SetRoot(TARN_SOURCE_DIR "/content");
        backend = &static_cast<NullRenderBackend&>(runtime.SetService<RenderBackend>(std::make_unique<NullRenderBackend>()));
        GameObject* root = runtime.CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
        root->AddComponent<CanvasScaler>();
        root->AddComponent<Canvas>();
        const char* icons[] = {"art/icons/icon_key.svg", "art/icons/icon_apple.svg", "art/ui/stage_current.svg"};
        for (int r = 0; r < kRows; ++r) {
            RectTransform* row = MakeRect(runtime, "Row", root->transform(), {0, 1200.0f - r * 120}, {1200, 110});
            auto* layout = row->gameObject().AddComponent<HorizontalLayoutGroup>();
            layout->SetSpacing(10);
            layout->SetPadding({10, 10, 5, 5});
            layout->SetChildAlignment(TextAnchor::MiddleCenter);
            rows.push_back(row);
            for (int i = 0; i < kPerRow; ++i) {
                // The position is left at zero because the row's layout group places the cell. Ten
                // cells of 100 with nine gaps of 10 span 1090 units.
                RectTransform* cell = MakeRect(runtime, "Cell", *row, {}, {100, 100});
                switch (i % 3) {
                    // Pictures sit where i is a multiple of 3, so (r + i) % 3 equals r % 3: a row
                    // repeats one icon and the next row uses another.
                    case 0: cell->gameObject().AddComponent<UiImage>()->SetSpritePath(icons[(r + i) % 3]); break;
                    case 1: {
                        auto* face = cell->gameObject().AddComponent<UiImage>();
                        face->SetSpritePath("art/ui/button_primary.svg");
                        face->SetBorder({56, 58, 56, 62});
                        cell->gameObject().AddComponent<Button>();
                        break;
                    }
                    default: {
                        auto* label = cell->gameObject().AddComponent<Text>();
                        // Gives each label its own text, from "Level 2" in the first row to "Level
                        // 198" in the last.
                        label->SetText("Level " + std::to_string(r * kPerRow + i));
                        label->SetFontSize(28);
                        label->SetAlignment(TextAnchor::MiddleCenter);
                        break;
                    }
                }
            }
        }
        // One full frame here leaves the scene laid out, which BM_DrawPass relies on since its
        // loop never runs layout.
        runtime.Step(1 / 60.0);
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Screenful screen;
    UiSystem& ui = UiSystem::Of(screen.runtime);
    for (auto _ : state) ui.RunLayout();
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
}
BENCHMARK(BM_LayoutPass);

// Every row changes width each frame: every cell moves and every row is announced.
void BM_LayoutPassResizing(benchmark::State& state) {
    Screenful screen;
    UiSystem& ui = UiSystem::Of(screen.runtime);
    int frame = 0;
    for (auto _ : state) {
        // Cycles through 1100 to 1199 and back to 1100, so two iterations in a row never set the
        // same width.
        float width = 1100.0f + (frame++ % 100);
        for (RectTransform* row : screen.rows) row->SetSizeDelta({width, 110});
        ui.RunLayout();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
}
BENCHMARK(BM_LayoutPassResizing);

void BM_DrawPass(benchmark::State& state) {
    Screenful screen;
    UiSystem& ui = UiSystem::Of(screen.runtime);
    for (auto _ : state) ui.Draw(*screen.backend);
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
    // Read once after the loop, so gathering the counter adds nothing to the measured time.
    state.counters["draws"] = screen.backend->FrameStats().quads + screen.backend->FrameStats().triangleLists +
                              screen.backend->FrameStats().texts;
}
BENCHMARK(BM_DrawPass);

void BM_LayoutAndDraw(benchmark::State& state) {
    Screenful screen;
    UiSystem& ui = UiSystem::Of(screen.runtime);
    for (auto _ : state) {
        ui.RunLayout();
        ui.Draw(*screen.backend);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
}
BENCHMARK(BM_LayoutAndDraw);

// A whole frame step: input, layout and drawing of the 200 widgets.
void BM_FrameStep(benchmark::State& state) {
    Screenful screen;
    for (auto _ : state) screen.runtime.Step(1 / 60.0);
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
}
BENCHMARK(BM_FrameStep);

}  // namespace
