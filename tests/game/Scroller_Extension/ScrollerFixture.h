/*
 * Builds a live scroll view in a test runtime and supplies the item view and number lists the
 * scroller tests feed it with. A derived fixture calls MakeScrollView first, then adds its own
 * scroller component and steps the runtime; the item template stays in the fixture for scrollers
 * to point at. The views count what happens to them, so tests can read results straight from the
 * cells.
 */
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "Scroller_Extension/IScrollerDataContainer.h"
#include "Scroller_Extension/UIScrollItem.h"
#include "engine/core/Engine.h"
#include "engine/scroll/ScrollView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace scroller_test {

// An item view that remembers what it was last set up with (-1: nothing yet).
class NumberItem : public Scroller_Game::UIScrollItem {
public:
    void Setup(const std::any& data) override {
        // The pointer form of any_cast gives null for data of another type, so such data shows as
        // -1 and does not throw.
        const int* number = std::any_cast<int>(&data);
        shown = number ? *number : -1;
        // Kept apart from the current cell index, so a test can tell whether the index was already
        // right when Setup ran.
        cellIndexAtSetup = cellIndex();
        ++setups;
    }
    void CellViewSelected() override { ++selected; }
    int shown = -1;
    int cellIndexAtSetup = -1;
    int setups = 0;
    int selected = 0;
};

// The numbers 0 .. count-1 as a data container.
class NumberList : public tarn::DataAsset, public Scroller_Game::IScrollerDataContainer {
public:
    // The values start at `first`: a count of 3 from 100 gives 100, 101, 102, which sets a second
    // list apart from one that starts at 0.
    explicit NumberList(int count, int first = 0) {
        for (int i = 0; i < count; ++i) items.emplace_back(first + i);
    }
    const std::vector<std::any>& ScrollerDataContainer() override { return items; }
    std::vector<std::any> items;
};

// A runtime with the reference screen (one canvas unit per pixel) and a scroll view of `size`
// in the middle of the canvas, without look-ahead.
class ScrollerFixture : public ::testing::Test {
protected:
    // Log output to stderr is off from here until TearDown turns it on again. `view` is null
    // before this call.
    void MakeScrollView(tarn::Vector2 size, tarn::ScrollDirection direction) {
        tarn::Log::SetStderrEnabled(false);
        tarn::GameObject* canvas = runtime.CreateGameObject("Canvas", nullptr, std::make_unique<tarn::RectTransform>());
        canvas->AddComponent<tarn::CanvasScaler>();
        canvas->AddComponent<tarn::Canvas>();
        tarn::GameObject* list = runtime.CreateGameObject("List", &canvas->transform(), std::make_unique<tarn::RectTransform>());
        static_cast<tarn::RectTransform&>(list->transform()).SetSizeDelta(size);
        view = list->AddComponent<tarn::ScrollView>();
        view->SetLookAhead(0, 0);
        view->SetScrollDirection(direction);
        itemTemplate.root.name = "Item";
        itemTemplate.root.createTransform = [] { return std::make_unique<tarn::RectTransform>(); };
        itemTemplate.root.components.push_back({[] { return std::make_unique<NumberItem>(); }, {}});
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }
    // The runtime takes ownership; the returned pointer is only for handing the list on.
    NumberList* AddList(int count, int first = 0) { return runtime.AddAsset(std::make_unique<NumberList>(count, first)); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(1 / 60.0);
    }

    tarn::Runtime runtime;
    tarn::ScrollView* view = nullptr;
    tarn::ObjectTemplate itemTemplate;
};

}  // namespace scroller_test
