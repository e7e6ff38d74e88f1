/*
 * Builds a 10,000-item grid in a runtime without a window and times frames while the list jumps a
 * screen at a time or stands still. TileGrid sets up the services, templates, canvas and list,
 * then loads the data, so the benchmarks only move the view and step the runtime. Rows are made
 * from one template and filled with tiles from another, and a tile receives its item through
 * Setup. Report then sets the number of row views created against the number a screen can show.
 */
#include <benchmark/benchmark.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Scroller_Extension/Grid/ScrollerGrid.h"
#include "Scroller_Extension/Grid/UIScrollGridItem.h"
#include "Scroller_Extension/IScrollerDataContainer.h"
#include "Scroller_Extension/UIScrollItem.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/scroll/ScrollView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextureLibrary.h"
#include "engine/ui/UiImage.h"

using namespace tarn;

namespace {

// 10,000 items at three to a row make 3,334 rows, or 1,100,220 units at 330 each. The 600 screens
// of 1,700 cover 1,020,000 of them, so the scroll wraps before it reaches the end.
constexpr int kItems = 10000, kPerRow = 3, kFrames = 600;
constexpr float kRowHeight = 330, kViewportHeight = 1700;

// A level tile: a picture and its number.
class Tile : public Scroller_Game::UIScrollItem {
public:
    // The pointer form of any_cast gives null for another type, so data that is not an int leaves
    // the label as it was. Items count from 0 and labels from 1: item 0 reads "Level 1".
    void Setup(const std::any& data) override {
        if (const int* number = std::any_cast<int>(&data)) label->SetText("Level " + std::to_string(*number + 1));
    }
    // Not owned. The tile template's callback points it at the Text on the same object, which must
    // happen before Setup runs.
    Text* label = nullptr;
};

// Wraps plain ints in std::any. The stored type has to stay exactly int, or the cast in
// Tile::Setup fails and the labels stay empty.
class Numbers : public DataAsset, public Scroller_Game::IScrollerDataContainer {
public:
    Numbers() {
        for (int i = 0; i < kItems; ++i) items.emplace_back(i);
    }
    const std::vector<std::any>& ScrollerDataContainer() override { return items; }
    std::vector<std::any> items;
};

// The level list's shape on the phone screen: a grid of 10,000 tiles, three to a row, drawn
// through the null backend.
struct TileGrid {
    Runtime runtime;
    // The row callback captures this and passes on the address of tileTemplate, so a TileGrid has
    // to stay where it was built.
    ObjectTemplate tileTemplate, rowTemplate;
    ScrollView* view = nullptr;
    Scroller_Game::ScrollerGrid* grid = nullptr;

    TileGrid() {
        Log::SetStderrEnabled(false);
        Screen::Of(runtime).SetProfile(DeviceProfile::Phone());
        TextureLibrary::Of(runtime).SetRoot(TARN_SOURCE_DIR "/content");
        runtime.SetService<RenderBackend>(std::make_unique<NullRenderBackend>());
        tileTemplate.root.name = "LevelItem";
        tileTemplate.root.createTransform = [] { return std::make_unique<RectTransform>(); };
        tileTemplate.root.components.push_back({[] { return std::make_unique<UiImage>(); },
                                                [](Component& image, InstantiationContext&) {
                                                    static_cast<UiImage&>(image).SetSpritePath("art/levels/level_1.svg");
                                                }});
        // The Text is listed ahead of the Tile, whose callback looks it up with GetComponent.
        tileTemplate.root.components.push_back({[] { return std::make_unique<Text>(); }, {}});
        tileTemplate.root.components.push_back({[] { return std::make_unique<Tile>(); },
                                                [](Component& tile, InstantiationContext&) {
                                                    static_cast<Tile&>(tile).label = tile.GetComponent<Text>();
                                                }});
        rowTemplate.root.name = "Row";
        rowTemplate.root.createTransform = [] { return std::make_unique<RectTransform>(); };
        rowTemplate.root.components.push_back({[] { return std::make_unique<Scroller_Game::UIScrollGridItem>(); },
                                               [this](Component& row, InstantiationContext&) {
                                                   static_cast<Scroller_Game::UIScrollGridItem&>(row).SetScrollItemPrefab(&tileTemplate);
                                               }});
        rowTemplate.root.components.push_back({[] { return std::make_unique<HorizontalLayoutGroup>(); },
                                               [](Component& layout, InstantiationContext&) {
                                                   auto& group = static_cast<HorizontalLayoutGroup&>(layout);
                                                   // The tile template sets no size of its own, so the
                                                   // row's layout group is given control of both width
                                                   // and height.
                                                   group.SetChildControlWidth(true);
                                                   group.SetChildControlHeight(true);
                                               }});

        GameObject* canvas = runtime.CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        GameObject* list = runtime.CreateGameObject("List", &canvas->transform(), std::make_unique<RectTransform>());
        static_cast<RectTransform&>(list->transform()).SetSizeDelta({1000, kViewportHeight});
        list->AddComponent<UiImage>()->SetColor({1, 1, 1, 0});
        view = list->AddComponent<ScrollView>();
        grid = list->AddComponent<Scroller_Game::ScrollerGrid>();
        grid->SetScroller(view);
        grid->SetGridItemPrefab(&rowTemplate);
        grid->SetHeightItem(kRowHeight);
        grid->SetNumberOfCellsPerRow(kPerRow);
        // Gives the new canvas, view and grid a frame before the data arrives.
        runtime.Step(1 / 60.0);
        // The runtime takes over the asset, and the grid gets what AddAsset returns.
        grid->NewList(runtime.AddAsset(std::make_unique<Numbers>()));
        grid->OnReloadData();
        // Steps once more after the reload, so that this frame is not part of the timed loop.
        runtime.Step(1 / 60.0);
    }

    // Rows that overlap the viewport when it starts `phase` units into a row.
    static int VisibleRows(float phase) { return static_cast<int>(std::ceil((phase + kViewportHeight) / kRowHeight)); }
};

void Report(benchmark::State& state, const TileGrid& list) {
    // The worst case, a viewport that starts one unit before the end of a row: (329 + 1700) / 330
    // is 6.15, so 7 rows overlap it. Starting flush with a row gives 6.
    int visible = TileGrid::VisibleRows(kRowHeight - 1);
    state.counters["rows_visible_max"] = visible;
    state.counters["row_views_created"] = list.view->createdCellViewCount();
    // Two spare rows are allowed beyond the visible ones, so the goal is 9. The next counter is 1
    // when the list keeps to it and 0 when it does not.
    state.counters["row_views_goal"] = visible + 2;
    state.counters["within_goal"] = list.view->createdCellViewCount() <= visible + 2 ? 1 : 0;
    // Worked out from the rows, not counted: 9 row views would be reported as 27 tiles.
    state.counters["tile_views_created"] = list.view->createdCellViewCount() * kPerRow;
}

// One screen further down every frame, 600 frames, then from the top again.
void BM_ScrollOneScreenPerFrame(benchmark::State& state) {
    TileGrid list;
    int frame = 0;
    for (auto _ : state) {
        // The jump equals the viewport height, so at most the row across the edge stays on screen.
        // Frame 0 shows rows 0 to 5 and frame 1 starts at 1700, inside row 5; the others must be
        // filled with new items.
        list.view->SetScrollPosition(static_cast<float>(frame) * kViewportHeight);
        list.runtime.Step(1 / 60.0);
        // After frame 599 the position goes back to 0, a single long jump upwards.
        frame = (frame + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations());
    Report(state, list);
}
BENCHMARK(BM_ScrollOneScreenPerFrame);

// The same list standing still: the cost of a frame with the same number of tiles on screen.
void BM_StillList(benchmark::State& state) {
    TileGrid list;
    // The position is not touched after the setup, so no new rows scroll in and the difference
    // from the scrolling benchmark is the cost of refilling them.
    for (auto _ : state) list.runtime.Step(1 / 60.0);
    state.SetItemsProcessed(state.iterations());
    Report(state, list);
}
BENCHMARK(BM_StillList);

}  // namespace
