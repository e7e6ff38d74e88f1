/*
 * Writes content documents into a temporary folder, loads them through the content library and
 * checks the widgets that come out, or the errors reported. One test follows a template from JSON
 * to live objects, then on through layout and a tap. The other gives two wrong values and checks
 * that each is reported with its file and place. Documents and pictures are written before the
 * library is first asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;
using json = nlohmann::json;

namespace {

class UiContentTest : public UiFixture {
protected:
    // Creates missing parent folders first, so a test can write to nested paths directly.
    void Write(const std::string& path, const json& document) {
        std::filesystem::create_directories((folder / path).parent_path());
        tarn::testing::WriteFileBytes(folder / path, document.dump(2));
    }
    // Installs the library on first use and returns the same one afterwards, so a test has time to
    // write its files beforehand.
    ContentLibrary& Library() {
        if (!library) library = &ContentLibrary::Install(runtime, folder.Path());
        return *library;
    }
    // Called without fields, it gives a transform that keeps its default values.
    static json Rect(json fields = json::object()) { return {{"type", "RectTransform"}, {"fields", fields}}; }

    tarn::testing::TempFolder folder;
    ContentLibrary* library = nullptr;
};

}  // namespace

TEST_F(UiContentTest, AUiTemplateLoadsWithEveryWidgetField) {
    std::filesystem::create_directories(folder / "art");
    tarn::testing::WriteFileBytes(folder / "art/wide.svg",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"360\" height=\"140\"></svg>");
    Write("Sprites/Wide.json", {{"kind", "asset"},
                                {"type", "Sprite"},
                                {"fields", {{"_texture", "art/wide.svg"}, {"_border", {{"left", 10}, {"top", 12}, {"right", 14}, {"bottom", 16}}}}}});
    // A brace list becomes a JSON object when each item is a pair starting with a string, and an
    // array otherwise. The number of braces therefore decides the shape: a component list needs
    // one pair more than a single component.
    json label = {{"name", "Label"},
                  {"transform", Rect()},
                  {"components",
                   {{{"type", "Text"},
                     {"fields", {{"_text", "Play"}, {"_fontSize", 48}, {"_alignment", "MiddleCenter"}, {"_bold", true}, {"_color", "#3A2A35"}}}}}}};
    // The click target's path starts at the template's root, Canvas, whereas the Find calls below
    // start beneath it.
    json play = {{"name", "Play"},
                 {"transform", Rect({{"sizeDelta", {300, 200}}})},
                 {"components",
                  {{{"type", "Image"},
                    {"fields", {{"_sprite", {{"asset", "Sprites/Wide"}}}, {"_fillMethod", "Radial360"}, {"_fillAmount", 0.5}, {"_fillOrigin", 2}, {"_preserveAspect", true}}}},
                   {{"type", "Button"},
                    {"fields",
                     {{"_pressedColor", {0.5, 0.5, 0.5, 1}},
                      {"_onClick", {{{"target", {{"object", "Canvas/Row/Play/Label"}, {"component", "Text"}}}, {"call", "SetText"}, {"arg", "clicked"}}}}}}}}},
                 {"children", {label}}};
    // Stretched along the bottom edge, the row is 1242 - 100 = 1142 wide and spans y 100 to 400,
    // which puts its centre at (621, 250).
    json row = {{"name", "Row"},
                {"transform", Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"anchoredPosition", {0, 100}}, {"sizeDelta", {-100, 300}}})},
                {"components",
                 {{{"type", "HorizontalLayoutGroup"},
                   {"fields",
                    {{"_spacing", 30},
                     {"_padding", {{"left", 20}, {"right", 20}, {"top", 0}, {"bottom", 0}}},
                     {"_childAlignment", "MiddleCenter"},
                     {"_childForceExpandWidth", false}}}}}},
                {"children", {play}}};
    json root = {{"name", "Canvas"},
                 {"transform", Rect()},
                 {"components",
                  {{{"type", "CanvasScaler"}, {"fields", {{"_uiScaleMode", "ScaleWithScreenSize"}, {"_referenceResolution", {1242, 2208}}, {"_screenMatchMode", "Expand"}}}},
                   {{"type", "Canvas"}, {"fields", {{"_renderMode", "ScreenSpaceCamera"}, {"_sortingOrder", 2}}}},
                   {{"type", "CanvasGroup"}, {"fields", {{"_alpha", 0.5}, {"_interactable", true}}}}}},
                 {"children", {row, {{"name", "Window"}, {"transform", Rect()}, {"components", {{{"type", "RectMask"}}}}}}}};
    Write("Prefab/Hud.json", {{"kind", "template"}, {"root", root}});

    ObjectTemplate* hud = Library().LoadTemplate("Prefab/Hud");
    ASSERT_NE(hud, nullptr);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(Library().errors().empty()) << Library().errors().front().ToString();
    GameObject* built = runtime.Instantiate(*hud);
    auto* loaded = built->GetComponent<Canvas>();
    EXPECT_EQ(loaded->renderMode(), CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(loaded->sortingOrder(), 2);
    EXPECT_FLOAT_EQ(built->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    auto* layout = built->transform().Find("Row")->GetComponent<HorizontalLayoutGroup>();
    // The two edge types order their values differently: RectOffset takes left, right, top,
    // bottom, and SpriteBorder below takes left, top, right, bottom.
    EXPECT_EQ(layout->padding(), (RectOffset{20, 20, 0, 0}));
    EXPECT_EQ(layout->childAlignment(), TextAnchor::MiddleCenter);
    auto* image = built->transform().Find("Row/Play")->GetComponent<UiImage>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->border(), (SpriteBorder{10, 12, 14, 16}));
    EXPECT_EQ(image->fillMethod(), FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin(), 2);
    EXPECT_EQ(image->nativeSize(), (PixelSize{360, 140})) << "pictures resolve against the content folder";
    auto* text = built->transform().Find("Row/Play/Label")->GetComponent<Text>();
    EXPECT_EQ(text->fontSize(), 48);
    EXPECT_TRUE(text->bold());
    EXPECT_NE(built->transform().Find("Window")->GetComponent<RectMask>(), nullptr);

    // The row sits 100 units above the bottom, its one button centred in it.
    Step();
    auto* playRect = static_cast<RectTransform*>(built->transform().Find("Row/Play"));
    // The first corner is the bottom left. A 300 x 200 button centred on (621, 250) starts at
    // (471, 150).
    ExpectNear(playRect->worldCorners()[0].xy(), {621 - 150, 100 + 50});
    // The tap hits the button's centre. The step after it runs the click entry from the template,
    // which calls SetText on the label with the given argument.
    Input::Of(runtime).QueueTap({621, 250});
    Step();
    EXPECT_EQ(text->text(), "clicked");
}

TEST_F(UiContentTest, WrongWidgetValuesAreReportedWithTheirPlace) {
    json root = {{"name", "Bad"},
                 {"transform", Rect({{"pivot", "middle"}})},
                 {"components", {{{"type", "Image"}, {"fields", {{"_fillMethod", "Diagonal"}}}}}}};
    Write("Prefab/Bad.json", {{"kind", "template"}, {"root", root}});
    std::vector<std::string> lines;
    // CheckAll goes through the content without a template being loaded or built first.
    for (const auto& error : Library().CheckAll()) lines.push_back(error.ToString());
    // Both mistakes must be found in one pass, the first not hiding the second. Stopping here on a
    // wrong count also guards the indexes below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Prefab/Bad.json:/root/transform/fields/pivot: expected a 2D vector"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Prefab/Bad.json:/root/components/0/fields/_fillMethod"), std::string::npos) << lines[1];
    // The document never mentions Radial360, so its presence shows that the message lists accepted
    // names.
    EXPECT_NE(lines[1].find("Radial360"), std::string::npos) << lines[1];
}
