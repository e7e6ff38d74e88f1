/*
 * Tests the components that fit the interface to the screen: safe area and banner insets,
 * clearance above an ad, scaling by two rectangles, press feedback on a button and the portrait
 * canvas set-up. Small functions build each scene as JSON, the fixture's Build writes it as a
 * template and instantiates it, and the test runs frames and reads back offsets, scales or
 * cameras. The device profile belongs to the runtime, so it has to be set before Build wherever
 * the fit happens at start. Loops over cases destroy their canvas and run a frame before the next
 * one, so that two canvases do not overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/Display_Resolution/SafeAreaRectTransform.h"
#include "UI/Display_Resolution/ScaleFromTwoRectTransform.h"
#include "UI/Canvas/CanvasPortraitGame.h"
#include "game/GameContentFixture.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using json = nlohmann::json;

namespace {

// Writes a component reference as the template format spells it: the path of the object from the
// template's root, and the component's type.
json At(const char* object, const char* component) { return {{"object", object}, {"component", component}}; }
const json kRect = {{"type", "RectTransform"}};

class ScreenFittingTest : public game_test::GameContentFixture {
protected:
    void SetUp() override {
        // The log switch is static and outlives a test, so TearDown turns it back on. Old entries
        // are cleared so that a test starts with an empty log.
        tarn::Log::SetStderrEnabled(false);
        tarn::Log::ClearEntries();
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // Writes the tree under a new path each time, so one test can build several scenes without
    // loading an earlier one again. It returns null if the template cannot be loaded, after
    // recording the first library error; the EXPECT macro is used because ASSERT cannot return a
    // value.
    tarn::GameObject* Build(const json& root) {
        const std::string path = "Prefab/Fit" + std::to_string(spawned++);
        Write(path + ".json", json{{"kind", "template"}, {"root", root}});
        tarn::ObjectTemplate* prefab = Library().LoadTemplate(path);
        EXPECT_TRUE(prefab && Library().errors().empty())
            << (Library().errors().empty() ? "no template" : Library().errors().front().ToString());
        return prefab ? runtime.Instantiate(*prefab) : nullptr;
    }
    static tarn::RectTransform& RectOf(tarn::GameObject& object) {
        // Holds only for objects authored with a RectTransform; a plain Transform must not be
        // passed in.
        return static_cast<tarn::RectTransform&>(object.transform());
    }
    static tarn::GameObject& Child(tarn::GameObject& object, const char* path) {
        return object.transform().Find(path)->gameObject();
    }
};

// A canvas whose "Content" child stretches over it, fitted by a SafeAreaRectTransform.
json SafeAreaCanvas(json fields) {
    fields["canvasScaler"] = At("Canvas", "CanvasScaler");
    fields["safeAreaTransform"] = At("Canvas/Content", "RectTransform");
    // The fitter has to stay third among the components: a later test removes its fields through
    // index 2.
    return {{"name", "Canvas"},
            {"transform", kRect},
            {"components", json::array({{{"type", "CanvasScaler"}},
                                         {{"type", "Canvas"}},
                                         {{"type", "SafeAreaRectTransform"}, {"fields", fields}}})},
            {"children", json::array({{{"name", "Content"},
                                       {"transform",
                                        {{"type", "RectTransform"},
                                         {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}}}})}};
}

tarn::DeviceProfile Device(int width, int height, float dpi, int insetTop, int insetBottom) {
    tarn::DeviceProfile profile;
    profile.name = "test";
    profile.width = width;
    profile.height = height;
    profile.dpi = dpi;
    profile.insetTop = insetTop;
    profile.insetBottom = insetBottom;
    return profile;
}

// The expected values are in canvas units, not pixels. The offsets are those of the content's
// edges: bottomOffset is positive when the lower edge moves up, and topOffset is negative when the
// upper edge moves down.
struct SafeAreaCase {
    const char* name;
    tarn::DeviceProfile device;
    json fields;
    float topUnits;
    float bottomUnits;
    float bottomOffset;
    float topOffset;
};

TEST_F(ScreenFittingTest, TheSafeAreaAndTheBannerMoveTheContentEdges) {
    // At 1080 x 2400 the canvas scale is the smaller of 1080 / 1242 and 2400 / 2208, about 0.87.
    // The inset of 120 px is thus 138 units, of which the fitter takes 0.8, giving 110.4. The
    // default top padding of -20 then makes the offset -130.4.
    const tarn::DeviceProfile tall = Device(1080, 2400, 400, 120, 0);
    const SafeAreaCase cases[] = {
        {"notch", tall, json::object(), 110.4f, 0, 0, -130.4f},
        {"notch, bottom banner on a phone", tall, {{"visibleBanner", true}}, 110.4f, 0, 160, -130.4f},
        {"a top inset of 460 units counts as none", Device(1080, 2400, 400, 500, 0), json::object(), 0, 0, 0, -20},
        {"top banner on a phone", Device(1080, 2400, 400, 0, 0), {{"visibleBanner", true}, {"isBannerTop", true}}, 0, 0,
         0, -180},
        {"phone profile with its gesture bar", tarn::DeviceProfile::Phone(), json::object(), 88.32f, 57.96f, 57.96f,
         -108.32f},
        {"bottom banner on the tablet profile", tarn::DeviceProfile::Tablet(), {{"visibleBanner", true}}, 0, 0, 180, -20},
        {"banner hidden", tarn::DeviceProfile::Tablet(), {{"visibleBanner", false}}, 0, 0, 0, -20},
        {"paddings add to the insets", tall, {{"topPadding", -5}, {"bottomPadding", 7}}, 110.4f, 0, 7, -115.4f},
        {"0 dpi counts as a tablet", Device(1080, 2400, 0, 0, 0), {{"visibleBanner", true}}, 0, 0, 180, -20},
        {"a diagonal of exactly the threshold is a tablet", Device(300, 400, 100, 0, 0),
         {{"visibleBanner", true}, {"tabletThreshold", 5}}, 0, 0, 180, -20},
        {"a diagonal below the threshold is a phone", Device(300, 400, 100, 0, 0),
         {{"visibleBanner", true}, {"tabletThreshold", 5.01}}, 0, 0, 160, -20},
    };
    // Banner heights are fixed in canvas units, 160 on a phone and 180 on a tablet, and do not
    // depend on the scale. A top banner adds to the padding: -20 - 160 = -180. The device kind
    // comes from the diagonal in inches: 300 x 400 px is 500 px, and at 100 dpi that is 5 inches,
    // which is a tablet at a threshold of 5 and a phone at 5.01.
    for (const SafeAreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Build, because the fitter reads the safe area when it starts.
        tarn::Screen::Of(runtime).SetProfile(c.device);
        tarn::GameObject* canvas = Build(SafeAreaCanvas(c.fields));
        Steps(1);
        auto* fitter = canvas->GetComponent<SafeAreaRectTransform>();
        EXPECT_NEAR(fitter->TopUnits(), c.topUnits, 1e-3f);
        EXPECT_NEAR(fitter->BottomUnits(), c.bottomUnits, 1e-3f);
        tarn::RectTransform& content = RectOf(Child(*canvas, "Content"));
        EXPECT_NEAR(content.offsetMin().y, c.bottomOffset, 1e-3f);
        EXPECT_NEAR(content.offsetMax().y, c.topOffset, 1e-3f);
        EXPECT_NEAR(content.offsetMin().x, 0, 1e-6f) << "horizontal edges stay";
        EXPECT_NEAR(content.offsetMax().x, 0, 1e-6f);
        runtime.Destroy(canvas);
        Steps(1);
    }
}

TEST_F(ScreenFittingTest, WithoutScalerNothingIsFittedAndWithoutContentOnlyTheInsetsAreKept) {
    tarn::Screen::Of(runtime).SetProfile(Device(1080, 2400, 400, 120, 0));
    json noScaler = SafeAreaCanvas(json::object());
    // Index 2 is the fitter in the tree from SafeAreaCanvas. Without a scaler pixels cannot be
    // turned into units, so even the default padding of -20 is not applied and the edge stays at
    // 0.
    noScaler["components"][2]["fields"].erase("canvasScaler");
    tarn::GameObject* canvas = Build(noScaler);
    Steps(1);
    EXPECT_EQ(canvas->GetComponent<SafeAreaRectTransform>()->TopUnits(), 0);
    EXPECT_EQ(RectOf(Child(*canvas, "Content")).offsetMax().y, 0);

    json noContent = SafeAreaCanvas(json::object());
    noContent["components"][2]["fields"].erase("safeAreaTransform");
    canvas = Build(noContent);
    Steps(1);
    // The inset is still worked out and can be read, although there is no content to move.
    EXPECT_NEAR(canvas->GetComponent<SafeAreaRectTransform>()->TopUnits(), 110.4f, 1e-3f);
    EXPECT_EQ(RectOf(Child(*canvas, "Content")).offsetMax().y, 0);
}

TEST_F(ScreenFittingTest, ANewSafeAreaTakesEffectWhenContentAppliesItAgain) {
    tarn::Screen::Of(runtime).SetProfile(Device(1080, 2400, 400, 0, 0));
    tarn::GameObject* canvas = Build(SafeAreaCanvas(json::object()));
    Steps(1);
    tarn::RectTransform& content = RectOf(Child(*canvas, "Content"));
    EXPECT_NEAR(content.offsetMax().y, -20, 1e-3f);
    // The profile changes under a running canvas. The content keeps its old offset until
    // ApplyVerticalSafeArea is called, so code that changes the safe area later has to call it.
    tarn::Screen::Of(runtime).SetProfile(Device(1080, 2400, 400, 120, 0));
    Steps(1);
    EXPECT_NEAR(content.offsetMax().y, -20, 1e-3f) << "applied once at start";
    canvas->GetComponent<SafeAreaRectTransform>()->ApplyVerticalSafeArea();
    EXPECT_NEAR(content.offsetMax().y, -130.4f, 1e-3f);
}

// rectA 1000 x 1500 over rectB 800 x 1600; the component sits on Holder/Scaler.
json TwoRects(json fields, tarn::Vector2 sizeB = {800, 1600}) {
    // With the default sizes the width ratio A / B is 1000 / 800 = 1.25 and the height ratio is
    // 1500 / 1600 = 0.9375. One lies above 1 and one below, so each mode can be told from its
    // opposite.
    fields["rectA"] = At("Root/A", "RectTransform");
    fields["rectB"] = At("Root/B", "RectTransform");
    auto sized = [](tarn::Vector2 size) { return json{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {size.x, size.y}}}}}; };
    return {{"name", "Root"},
            {"transform", kRect},
            {"components", json::array({{{"type", "TestJournal"}}})},
            {"children",
             json::array({{{"name", "A"}, {"transform", sized({1000, 1500})}},
                          {{"name", "B"}, {"transform", sized(sizeB)}},
                          {{"name", "Holder"},
                           {"children", json::array({{{"name", "Scaler"},
                                                      {"components", json::array({{{"type", "ScaleFromTwoRectTransform"},
                                                                                   {"fields", fields}}})}}})}}})}};
}

// The field countParent says how many levels above the component the scaled object sits, ratio
// multiplies the result, and scaled is the path of the object that should change.
struct ScaleCase {
    const char* mode;
    int countParent;
    float ratio;
    const char* scaled;
    float expected;
};

TEST_F(ScreenFittingTest, TheScaleFollowsTheChosenRatioOfTheTwoRectangles) {
    // The last case goes one parent up, so Holder is scaled instead of Scaler, by 2 * 0.9375 =
    // 1.875.
    const ScaleCase cases[] = {
        {"Min_Between_Width_And_Height", 0, 1, "Holder/Scaler", 0.9375f},
        {"Max_Between_Width_And_Height", 0, 1, "Holder/Scaler", 1.25f},
        {"Width_Only", 0, 1, "Holder/Scaler", 1.25f},
        {"Height_Only", 0, 1, "Holder/Scaler", 0.9375f},
        {"Min_Between_Width_And_Height", 1, 2, "Holder", 1.875f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " up " + std::to_string(c.countParent));
        tarn::GameObject* root = Build(TwoRects({{"scaleMode", c.mode}, {"countParent", c.countParent}, {"scaleRatio", c.ratio}}));
        Child(*root, "Holder/Scaler").GetComponent<Tarn_UI_Display::ScaleFromTwoRectTransform>()->OnScaleChanged();
        const tarn::Vector3 scale = Child(*root, c.scaled).transform().localScale();
        EXPECT_NEAR(scale.x, c.expected, 1e-5f);
        EXPECT_NEAR(scale.y, c.expected, 1e-5f);
        EXPECT_NEAR(scale.z, c.expected, 1e-5f);
        auto* scaler = Child(*root, "Holder/Scaler").GetComponent<Tarn_UI_Display::ScaleFromTwoRectTransform>();
        // Encoding the fields shows the target that the component picked for itself, written as a
        // path from the template's root.
        EXPECT_EQ(Library().EncodeFields(*scaler)["targetLocalScale"]["object"],
                  std::string("Root/") + c.scaled);
    }
}

TEST_F(ScreenFittingTest, AnEmptyDenominatorScalesByOneAndTooManyParentsScaleNothing) {
    // A width of 0 in rectB would mean a division by zero. The whole ratio then falls back to 1,
    // not just the width's share: the result is 3 * 1 = 3, where the height ratio would have given
    // 3 * 0.9375 = 2.8125.
    tarn::GameObject* root = Build(TwoRects({{"scaleRatio", 3}}, {0, 1600}));
    Child(*root, "Holder/Scaler").GetComponent<Tarn_UI_Display::ScaleFromTwoRectTransform>()->OnScaleChanged();
    EXPECT_NEAR(Child(*root, "Holder/Scaler").transform().localScale().x, 3, 1e-6f);

    // Only Holder and Root stand above Scaler, so going up 5 levels runs off the top of the tree.
    // Nothing is scaled then, not even the last parent that was found.
    root = Build(TwoRects({{"countParent", 5}}));
    Child(*root, "Holder/Scaler").GetComponent<Tarn_UI_Display::ScaleFromTwoRectTransform>()->OnScaleChanged();
    EXPECT_EQ(Child(*root, "Holder/Scaler").transform().localScale(), tarn::Vector3::One());
    EXPECT_EQ(Child(*root, "Holder").transform().localScale(), tarn::Vector3::One());
}

TEST_F(ScreenFittingTest, ASizeChangeRunsTheAuthoredCallsThatRefitTheScale) {
    json node = TwoRects(json::object());
    json call = {{"target", At("Root/Holder/Scaler", "ScaleFromTwoRectTransform")}, {"call", "OnScaleChanged"}};
    // The listener sits on A, the rectangle that is measured, so a change of A's size alone is
    // enough to refit the scale. The journal call is in the same list and counts how often the
    // list ran.
    node["children"][0]["components"] = json::array(
        {{{"type", "RectTransformChangedListener"},
          {"fields", {{"onDimensionsChangeExtended", json::array({call, JournalCall("Note", "changed")})}}}}});
    tarn::GameObject* root = Build(node);
    auto* journal = root->GetComponent<game_test::TestJournal>();
    Steps(1);
    EXPECT_EQ(journal->Texts(), std::vector<std::string>{"changed"}) << "announced once after activation";
    EXPECT_NEAR(Child(*root, "Holder/Scaler").transform().localScale().x, 0.9375f, 1e-5f);
    Steps(2);
    EXPECT_EQ(journal->Texts().size(), 1u) << "no change, no call";
    // Against 800 x 1600 both ratios are exactly 2, so the new scale is the same whichever of them
    // is used.
    RectOf(Child(*root, "A")).SetSizeDelta({1600, 3200});
    Steps(1);
    EXPECT_EQ(journal->Texts().size(), 2u);
    EXPECT_NEAR(Child(*root, "Holder/Scaler").transform().localScale().x, 2, 1e-5f);
}

// A reference-screen canvas with a centred button that carries the press feedback.
json ButtonCanvas(bool interactable, bool groupInteractable) {
    // The button's own scale is 2 rather than 1, to show that the press shrinks it relative to
    // that scale (2 * 0.9 = 1.8) and that the release brings back 2, not 1.
    json button = {{"name", "Button"},
                   {"transform", {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {200, 200}}}}}},
                   {"scale", {2, 2, 2}},
                   {"components", json::array({{{"type", "Image"}},
                                               {{"type", "Button"}, {"fields", {{"_interactable", interactable}}}},
                                               {{"type", "ButtonScaleClicked"},
                                                {"fields", {{"_button", At("Canvas/Button", "Button")}}}}})}};
    return {{"name", "Canvas"},
            {"transform", kRect},
            {"components", json::array({{{"type", "CanvasScaler"}},
                                         {{"type", "Canvas"}},
                                         {{"type", "CanvasGroup"}, {"fields", {{"_interactable", groupInteractable}}}}})},
            {"children", json::array({button})}};
}

struct PressCase {
    const char* name;
    bool interactable;
    bool groupInteractable;
    float pressedScale;
    bool releasedOff = false;
};

// The press feedback looks at the button's own flag only. A group above that blocks input does not
// stop the shrinking, while a button with its own flag off stays at 2.
TEST_F(ScreenFittingTest, APressedButtonShrinksAndComesBackOnTheRelease) {
    const PressCase cases[] = {
        {"interactable", true, true, 1.8f},
        {"blocked by a group above: still shrinks", true, false, 1.8f},
        {"its own flag off", false, true, 2},
        {"slid off before the release: no click, still back", true, true, 1.8f, true},
    };
    tarn::Input& input = tarn::Input::Of(runtime);
    // The middle of the screen lies on the button, which is centred in the canvas.
    const tarn::Vector2 centre = tarn::Screen::Of(runtime).size() / 2;
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::GameObject* canvas = Build(ButtonCanvas(c.interactable, c.groupInteractable));
        tarn::Transform& button = Child(*canvas, "Button").transform();
        Steps(1);
        input.QueuePointerDown(centre);
        Steps(1);
        EXPECT_NEAR(button.localScale().x, c.pressedScale, 1e-5f);
        EXPECT_NEAR(button.localScale().z, c.pressedScale, 1e-5f);
        // The point (2, 2) is in a corner of the screen, far from the button. The move is queued
        // before the release so that the pointer has already left the button when it goes up.
        const tarn::Vector2 release = c.releasedOff ? tarn::Vector2{2, 2} : centre;
        input.QueuePointerMove(release);
        input.QueuePointerUp(release);
        Steps(1);
        EXPECT_NEAR(button.localScale().x, 2, 1e-5f);
        runtime.Destroy(canvas);
        Steps(1);
    }
}

TEST_F(ScreenFittingTest, APressedButtonThatIsDisabledComesBackAtOnce) {
    tarn::GameObject* canvas = Build(ButtonCanvas(true, true));
    tarn::GameObject& button = Child(*canvas, "Button");
    tarn::Input& input = tarn::Input::Of(runtime);
    const tarn::Vector2 centre = tarn::Screen::Of(runtime).size() / 2;
    Steps(1);
    input.QueuePointerDown(centre);
    Steps(1);
    EXPECT_NEAR(button.transform().localScale().x, 1.8f, 1e-5f);
    button.SetActive(false);
    // Checked without running a frame: disabling must restore the scale by itself, since an
    // inactive button may not see the release. The late release afterwards must not change the
    // scale a second time.
    EXPECT_NEAR(button.transform().localScale().x, 2, 1e-5f);
    input.QueuePointerUp(centre);
    Steps(1);
    EXPECT_NEAR(button.transform().localScale().x, 2, 1e-5f);
}

TEST_F(ScreenFittingTest, ThePortraitSetUpConfiguresTheCanvasAndKeepsItsSortingLayer) {
    tarn::GameObject* cameraObject = runtime.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<tarn::Camera>();
    // The scaler is authored with values that the set-up has to replace, 100 x 100 and Shrink,
    // while the sorting layer has a value it must leave alone. The component's own references are
    // left out, so Reset has to find them on the same object.
    tarn::GameObject* object = Build({{"name", "Canvas"},
                                      {"transform", kRect},
                                      {"components", json::array({{{"type", "CanvasScaler"},
                                                                   {"fields", {{"_referenceResolution", {100, 100}},
                                                                               {"_screenMatchMode", "Shrink"}}}},
                                                                  {{"type", "Canvas"}, {"fields", {{"_sortingLayerName", "Popup"}}}},
                                                                  {{"type", "CanvasPortraitGame"}}})}});
    // Called by hand and without running a frame, so everything checked below comes from this
    // call.
    object->GetComponent<CanvasPortraitGame>()->Reset();
    auto* canvas = object->GetComponent<tarn::Canvas>();
    auto* scaler = object->GetComponent<tarn::CanvasScaler>();
    EXPECT_EQ(canvas->renderMode(), tarn::CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->sortingLayerName(), "Popup");
    EXPECT_EQ(scaler->uiScaleMode(), tarn::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), (tarn::Vector2{1242, 2208}));
    EXPECT_EQ(scaler->screenMatchMode(), tarn::ScreenMatchMode::Expand);
    const json fields = Library().EncodeFields(*object->GetComponent<CanvasPortraitGame>());
    EXPECT_EQ(fields["canvas"], At("Canvas", "Canvas"));
    EXPECT_EQ(fields["canvasScaler"], At("Canvas", "CanvasScaler"));

    // With no canvas on the object Reset must still return normally and leave the reference null.
    tarn::GameObject* bare = runtime.CreateGameObject("Bare");
    auto* portrait = bare->AddComponent<CanvasPortraitGame>();
    portrait->Reset();
    EXPECT_EQ(Library().EncodeFields(*portrait)["canvas"], nullptr);
}

TEST_F(ScreenFittingTest, TheCanvasFindsAMainCameraCreatedAfterItShortlyAfterStarting) {
    tarn::GameObject* object = Build({{"name", "Canvas"},
                                      {"transform", kRect},
                                      {"components", json::array({{{"type", "CanvasScaler"}},
                                                                  {{"type", "Canvas"}},
                                                                  {{"type", "CanvasPortraitGame"},
                                                                   {"fields", {{"canvas", At("Canvas", "Canvas")}}}}})}});
    auto* canvas = object->GetComponent<tarn::Canvas>();
    // The canvas was built while there was no camera, so the first attempt to bind one found
    // nothing. This is the case the delayed second attempt is for.
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    tarn::GameObject* cameraObject = runtime.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<tarn::Camera>();
    Steps(1);
    EXPECT_EQ(canvas->worldCamera(), nullptr) << "not yet: the second binding waits 0.02 s";
    Steps(2);
    EXPECT_EQ(canvas->worldCamera(), camera);

    // Clearing the camera first makes sure that the binding seen afterwards is new. It happens
    // during SetActive(true), with no frame in between.
    canvas->SetWorldCamera(nullptr);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(canvas->worldCamera(), camera) << "bound again on enable";
}

}  // namespace

// A canvas whose "Content" child stretches over it, its bottom edge raised above the MREC.
static json MRecClearedCanvas() {
    // Only the scaler and the target are set, so margins and ad sizes come from the component's
    // defaults.
    return {{"name", "Canvas"},
            {"transform", kRect},
            {"components", json::array({{{"type", "CanvasScaler"}},
                                         {{"type", "Canvas"}},
                                         {{"type", "MRecClearanceRectTransform"},
                                          {"fields",
                                           {{"canvasScaler", At("Canvas", "CanvasScaler")},
                                            {"targetTransform", At("Canvas/Content", "RectTransform")}}}}})},
            {"children", json::array({{{"name", "Content"},
                                       {"transform",
                                        {{"type", "RectTransform"},
                                         {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}}}})}};
}

TEST_F(ScreenFittingTest, TheMRecClearanceFollowsTheAdsPointsWhateverTheCanvasScale) {
    struct Case {
        const char* name;
        tarn::DeviceProfile device;
        bool network;
        float bottomOffset;
    };
    // The ad's top edge: the insets, then banner + 250 + 25 points at the network's density, in
    // canvas units (the Expand scale), plus the 30-unit margin.
    const Case cases[] = {
        {"no network: the screen's dpi gives the density", tarn::DeviceProfile::Phone(), false,
         (159 + 325 * 2.5f) / (1080 / 1242.0f) + 30},
        {"phone: the network's points are the screen's, a phone banner", tarn::DeviceProfile::Phone(), true,
         (159 + 325 * 2.5f) / (1080 / 1242.0f) + 30},
        {"tablet: 1.65 px per point, a leaderboard banner", tarn::DeviceProfile::Tablet(), true,
         (90 + 275) * 1.65f / (2048 / 2208.0f) + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::Screen::Of(runtime).SetProfile(c.device);
        // The network stays installed in the runtime for the cases that follow, so the case
        // without one has to come first, and the check keeps the third case from installing it
        // again.
        if (c.network && !runtime.GetService<tarn::AdMediationSdk>()) {
            tarn::SimulatedAdNetworkConfig config;
            config.screen = {{1080}, {2340}, {2.75f}, {96}, {48}};
            tarn::SimulatedAdNetwork::Install(runtime, config);
        }
        tarn::GameObject* canvas = Build(MRecClearedCanvas());
        Steps(1);
        tarn::RectTransform& content = RectOf(Child(*canvas, "Content"));
        EXPECT_NEAR(content.offsetMin().y, c.bottomOffset, 0.05f);
        EXPECT_EQ(content.offsetMax().y, 0) << "the top edge is left to the safe area";
        runtime.Destroy(canvas);
        Steps(1);
    }
}
