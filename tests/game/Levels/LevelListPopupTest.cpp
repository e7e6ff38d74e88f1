/*
 * Drives the real level list popup in a headless runtime and checks its tiles, finished marks,
 * selection and rendered pixels. The fixture loads the container, the replay event and the saved
 * level, Open shows the list, and the helpers turn a level position into the tile currently bound
 * to it. Taps go in at a tile's screen centre, and results come back through the saved asset, the
 * preference store and the replay event's payload. Tests change assets before Open, and look tiles
 * up again after scrolling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/LevelItem.h"
#include "Game/Levels/LevelsContainerSO.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Scroller_Extension/Grid/ScrollerGrid.h"
#include "Utility/DataAsset/Sprite/SpriteDataContainerSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scroll/ScrollView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextureLibrary.h"
#include "engine/ui/UiSystem.h"
#include "support/ShippedLevels.h"
#include "support/TempFolder.h"

using Tarn_Popup::TarnPopupContainer;

namespace {

// The shipped popup container with the level list opened in it, on the phone screen.
class LevelListPopupTest : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so the tests use these pointers
    // without checking them again. The preference database sits in a temporary folder, which keeps
    // saved levels from carrying over between tests.
    void SetUp() override {
        tarn::Log::SetStderrEnabled(false);
        tarn::Screen::Of(runtime).SetProfile(tarn::DeviceProfile::Phone());
        prefs = &runtime.SetService(tarn::PreferenceStore::Open(folder / "prefs.sqlite"));
        library = &tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
        tarn::ObjectTemplate* containerTemplate = library->LoadTemplate("Prefab/TarnPopupContainer");
        ASSERT_NE(containerTemplate, nullptr);
        replay = dynamic_cast<Tarn_GameEvent::GameEventSO*>(library->LoadAsset("Events/OnReplayLevel"));
        lastLevel = dynamic_cast<IntSaveAndLoadSO*>(library->LoadAsset("Saved/LastLevel"));
        ASSERT_TRUE(replay && lastLevel);
        ASSERT_TRUE(library->errors().empty()) << library->errors().front().ToString();
        // Subscribed before the container exists, so no replay raised by it can be missed.
        replay->Subscribe(hearing);
        container = runtime.Instantiate(*containerTemplate)->GetComponent<TarnPopupContainer>();
        Step();
    }
    // The log switch is static, not part of the runtime, so it would stay off for later tests if
    // it were not restored.
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // Time advances in fixed sixtieths of a second, so a frame count stands for a known duration:
    // 2 frames are about 0.033 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(1 / 60.0);
    }
    void Open() {
        container->Show("level_list");
        Step(2);
    }
    // Searches the live hierarchy on each call. The result is a snapshot that a scroll or a
    // closing popup can make stale.
    std::vector<LevelItem*> ShownItems() const {
        std::vector<LevelItem*> items;
        container->gameObject().GetComponentsInChildren(items);
        return items;
    }
    // Matches on the tile's cell index, which counts from zero, and not on its place in the
    // hierarchy. Null means no tile currently shows that level.
    LevelItem* ItemAt(int position) const {
        for (LevelItem* item : ShownItems()) {
            if (item->cellIndex() == position) return item;
        }
        return nullptr;
    }
    // The tile of the level at `position`; the list shows only the rows in its view, so a tile
    // further down is scrolled to first.
    LevelItem* ItemInView(int position) {
        // A tile that already exists is returned without scrolling, even if it is partly cut off.
        // After a jump, a frame has to pass and the lookup is repeated, because scrolling changes
        // which levels have tiles.
        if (LevelItem* item = ItemAt(position)) return item;
        std::vector<Scroller_Game::ScrollerGrid*> grids;
        container->gameObject().GetComponentsInChildren(grids);
        if (grids.empty()) return nullptr;
        grids.front()->OnJumpToDataIndex(position);
        Step();
        return ItemAt(position);
    }
    // Whether the whole of `item` lies inside the list's view, its own rectangle (a row half
    // scrolled in is cut off).
    bool WhollyInView(LevelItem& item) const {
        // Compares heights only: corner 0 is the lower edge and corner 2 the upper one, with y
        // growing upward. Without a scroll view nothing can cut a tile off, so the answer is true.
        std::vector<tarn::ScrollView*> views;
        container->gameObject().GetComponentsInChildren(views);
        if (views.empty()) return true;
        const auto& view = static_cast<tarn::RectTransform&>(views.front()->transform()).worldCorners();
        const auto& tile = static_cast<tarn::RectTransform&>(item.transform()).worldCorners();
        // Tolerates rounding at the edges: with a view bottom at 200, a tile bottom at 199.5
        // counts as inside and one at 198 does not.
        const float slack = 1.0f;
        return tile[0].y >= view[0].y - slack && tile[2].y <= view[2].y + slack;
    }
    // The screen point at the centre of an item.
    tarn::Vector2 ScreenPointOf(LevelItem& item) const {
        // The midpoint of two opposite corners: (100, 400) and (300, 600) give (200, 500). World
        // coordinates are used directly as screen coordinates.
        const auto& corners = static_cast<tarn::RectTransform&>(item.transform()).worldCorners();
        tarn::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        return {centre.x, centre.y};
    }
    // Gives -1 when the asset is missing or of another type, so a check for a positive count
    // fails.
    int LevelCount() {
        auto* levels = dynamic_cast<LevelsContainerSO*>(library->LoadAsset("Levels/LevelsContainer"));
        return levels ? levels->LevelsLength() : -1;
    }

    // Declared before the runtime and therefore destroyed after it, so the folder outlasts the
    // store the runtime holds.
    tarn::testing::TempFolder folder;
    tarn::Runtime runtime;
    tarn::PreferenceStore* prefs = nullptr;
    tarn::ContentLibrary* library = nullptr;
    TarnPopupContainer* container = nullptr;
    Tarn_GameEvent::GameEventSO* replay = nullptr;
    IntSaveAndLoadSO* lastLevel = nullptr;
    int heard = 0;
    // Compared by address and never dereferenced, so it may be kept after the popup closes.
    const tarn::Object* heardPayload = nullptr;
    std::shared_ptr<Tarn_GameEvent::GameEventData> hearing = std::make_shared<Tarn_GameEvent::GameEventData>(
        "test", [this](const Tarn_GameEvent::GameEventPayload& data) {
            ++heard;
            heardPayload = data.owner();
        });
};

}  // namespace

// The picture the level file at `index` names for its tile.
std::string PictureOfLevel(int index) {
    // The level files must come in the same order as the level list. An index beyond the files
    // throws from at() and fails the test.
    return tarn::testing::ReadLevelFile(tarn::testing::LevelFiles().at(static_cast<std::size_t>(index)))["picture"];
}

TEST_F(LevelListPopupTest, EveryLevelHasATileWithItsPictureAndNumberInRowsOfThree) {
    Open();
    ASSERT_NE(container->LastPopup(), nullptr);
    EXPECT_EQ(container->LastPopup()->PopupId(), "level_list");
    const int levels = LevelCount();
    ASSERT_GT(levels, 0);
    // An upper bound only, since rows outside the view have no tiles.
    EXPECT_LE(static_cast<int>(ShownItems().size()), levels) << "no more tiles than levels";
    for (int position = 0; position < levels; ++position) {
        SCOPED_TRACE("tile " + std::to_string(position));
        LevelItem* item = ItemInView(position);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->gameObject().name(), "LevelItem");
        EXPECT_NE(item->GetComponent<tarn::Button>(), nullptr);
        EXPECT_EQ(item->transform().Find("Label")->gameObject().GetComponent<tarn::Text>()->text(),
                  "Level " + std::to_string(position + 1));
        auto* picture = item->transform().Find("Avatar")->gameObject().GetComponent<tarn::UiImage>();
        EXPECT_EQ(picture->texturePath(), PictureOfLevel(position));
        // Three to a row: same height within a row, left to right.
        if (position % 3 != 0) {
            // Both points are read after any scrolling for this tile, so they share one scroll
            // position. Position 4 is compared with position 3.
            tarn::Vector2 here = ScreenPointOf(*item), left = ScreenPointOf(*ItemAt(position - 1));
            EXPECT_NEAR(here.y, left.y, 0.5f);
            EXPECT_GT(here.x, left.x + 100);
        } else if (position > 0) {
            // Position 3 is compared with 0, and 6 with 3. ItemAt does not scroll, so the row
            // above must still be shown after the jump.
            EXPECT_LT(ScreenPointOf(*item).y, ScreenPointOf(*ItemAt(position - 3)).y - 100) << "a new row below";
        }
    }
    // What the autoplay driver does: find a "LevelItem" under the pointer.
    ASSERT_NE(ItemInView(0), nullptr);
    // The hit test must return the tile's own object, not its label or picture. The list was first
    // scrolled back, as the loop ended at the last level.
    EXPECT_EQ(tarn::UiSystem::Of(runtime).ReceiverAt(ScreenPointOf(*ItemAt(0))), &ItemAt(0)->gameObject());
}

// Levels below the furthest one reached carry the finished mark; a pick of one leaves that level be.
TEST_F(LevelListPopupTest, TilesOfLevelsBelowTheFurthestReachedAreMarkedFinished) {
    auto* furthest = dynamic_cast<IntSaveAndLoadSO*>(library->LoadAsset("Saved/FurthestLevel"));
    ASSERT_NE(furthest, nullptr);
    // Saved before the list opens, so the tiles are filled from it. With 2, tiles 0 and 1 are
    // marked and tile 2 is not.
    furthest->Save(2);
    Open();
    for (int position = 0; position < LevelCount(); ++position) {
        SCOPED_TRACE("tile " + std::to_string(position));
        LevelItem* item = ItemInView(position);
        ASSERT_NE(item, nullptr);
        // The mark is present on unfinished tiles too; its active flag is what tells them apart.
        tarn::Transform* mark = item->transform().Find("Finished");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->gameObject().activeSelf(), position < 2);
    }
    ASSERT_NE(ItemInView(0), nullptr);
    tarn::Input::Of(runtime).QueueTap(ScreenPointOf(*ItemAt(0)));
    Step();
    EXPECT_EQ(lastLevel->Variable(), 0);
    // The -1 default separates a missing entry from a stored value.
    EXPECT_EQ(prefs->GetInt("furthest_level", -1), 2);
}

TEST_F(LevelListPopupTest, TappingATileSavesItsLevelReplaysItOnceAndClosesTheList) {
    // Six pictures, as for six levels: two full rows.
    auto* pictures = dynamic_cast<Tarn_DataAsset_Utility::SpriteDataContainerSO*>(
        library->LoadAsset("Sprites/Levels/LevelSpriteContainer"));
    ASSERT_NE(pictures, nullptr);
    std::vector<Tarn_DataAsset_Utility::SpriteData> six;
    // Repeats the existing pictures when there are fewer than six: with four, entries 4 and 5
    // reuse pictures 0 and 1.
    for (std::size_t i = 0; i < 6; ++i) six.push_back(pictures->VariableCustom()[i % pictures->VariableCustom().size()]);
    pictures->SetVariableCustom(six);
    // Run again by hand so that work done on enabling sees the six entries before the popup opens.
    pictures->OnEnable();
    Open();
    // Position 4 is the middle of the second row, and is expected to be shown without scrolling.
    LevelItem* item = ItemAt(4);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().Find("Label")->gameObject().GetComponent<tarn::Text>()->text(), "Level 5");
    // The tap is only queued here; the next frame delivers it.
    tarn::Input::Of(runtime).QueueTap(ScreenPointOf(*item));
    Step();
    EXPECT_EQ(lastLevel->Variable(), 4);
    EXPECT_EQ(prefs->GetInt("last_level", -1), 4) << "saved in the store";
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardPayload, item) << "the chosen item is the payload";
    EXPECT_EQ(container->LastPopup(), nullptr) << "the list closed";

    // Reopened, each tile answers one tap again, and only one.
    Open();
    ASSERT_NE(container->LastPopup(), nullptr);
    tarn::Button* button = ItemAt(0)->GetComponent<tarn::Button>();
    // Both clicks are invoked directly within one frame, so the count may rise from 1 to 2 but not
    // to 3.
    button->onClick().Invoke();
    button->onClick().Invoke();
    EXPECT_EQ(heard, 2) << "the second tap before the tile is enabled again does nothing";
    EXPECT_EQ(lastLevel->Variable(), 0);
}

TEST_F(LevelListPopupTest, ACaptureShowsTheTilesInsideThePanel) {
    auto offscreen = tarn::SdlRenderBackend::CreateOffscreen(540, 1200);
    ASSERT_NE(offscreen, nullptr);
    // Taken before the move empties the owning pointer; from then on the runtime owns the backend.
    tarn::SdlRenderBackend* backend = offscreen.get();
    runtime.SetService<tarn::RenderBackend>(std::move(offscreen));
    tarn::TextureLibrary::Of(runtime).SetRoot(TARN_SOURCE_DIR "/content");
    Open();
    std::optional<tarn::Image> frame = backend->ReadFrame();
    ASSERT_TRUE(frame.has_value());
    frame->SavePng(TARN_TOOLS_DIR "/level_list_capture.png");
    if (const char* keep = std::getenv("TARN_UI_CAPTURE")) frame->SavePng(keep);
    // Each picture covers the panel where it stands; the panel's cream shows just below the tile.
    auto pixelAt = [&](float x, float y) {
        // The capture has half the frame's resolution on each axis, so frame point (540, 1200) is
        // read at pixel (270, 600).
        tarn::Vector2 at = tarn::Screen::Of(runtime).ScreenToFrame({x, y});
        return frame->At(static_cast<int>(at.x / 2), static_cast<int>(at.y / 2));
    };
    // Allows a difference of up to 5 per channel: green 0xF3 is 243, so 238 to 248 pass.
    auto isPanel = [](tarn::Rgba8 c) { return std::abs(c.r - 0xFF) < 6 && std::abs(c.g - 0xF3) < 6 && std::abs(c.b - 0xDE) < 6; };
    for (LevelItem* item : ShownItems()) {
        // Samples on a cut-off tile could land outside the list's view.
        if (!WhollyInView(*item)) continue;
        SCOPED_TRACE("tile " + std::to_string(item->cellIndex()));
        auto& picture = static_cast<tarn::RectTransform&>(item->transform().Find("Avatar")->transform());
        const auto& corners = picture.worldCorners();
        int covered = 0, samples = 0;
        // Seven steps from 0.2 to 0.8 on each axis give 49 samples. The 0.85 limit lies between
        // two steps, so float rounding cannot add or drop one. At least 25 samples must differ
        // from the panel.
        for (float u = 0.2f; u < 0.85f; u += 0.1f) {
            for (float v = 0.2f; v < 0.85f; v += 0.1f) {
                ++samples;
                covered += isPanel(pixelAt(tarn::Lerp(corners[0].x, corners[2].x, u), tarn::Lerp(corners[0].y, corners[2].y, v))) ? 0 : 1;
            }
        }
        EXPECT_GT(covered, samples / 2) << "the art uses the cream too, so not every sample differs";
        const auto& tile = static_cast<tarn::RectTransform&>(item->transform()).worldCorners();
        // Just below: the gap to a tile of the next row is narrower than a tile's own margin.
        EXPECT_TRUE(isPanel(pixelAt((corners[0].x + corners[2].x) / 2, tile[0].y - 8)));
    }
}
