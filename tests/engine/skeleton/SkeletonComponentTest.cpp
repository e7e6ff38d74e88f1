// The skeleton components as content uses them: skeleton data assets naming skeleton files,
// world and UI skeletons advancing in the frame, and the character drawn in a small scene.
#include <gtest/gtest.h>

#include <optional>

#include "engine/device/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextureLibrary.h"
#include "tests/support/ContentSession.h"
#include "tests/support/GoldenImage.h"

using namespace tarn;
using namespace tarn::testing::content;
namespace content = tarn::testing::content;

namespace {

const std::string kCharacterJson =
    tarn::testing::ReadFileBytes(TARN_SOURCE_DIR "/content/art/character/character.skeleton.json");

// Each test works in its own session folder holding a copy of the character's files, so broken
// assets can be written beside them without touching the source tree. Two data assets are ready
// from the start: Kid, and KidAgain, which names the same skeleton file with a scale of 0.02.
class SkeletonComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch is static and outlasts the fixture, so TearDown has to turn it back on for
        // the tests that follow.
        Log::SetStderrEnabled(false);
        Log::ClearEntries();
        // std::filesystem::copy creates the character folder itself but not missing parents, so
        // content/art has to exist first. Without the recursive option, files in subfolders would
        // be left out.
        std::filesystem::create_directories(session.folder() / "content/art");
        std::filesystem::copy(TARN_SOURCE_DIR "/content/art/character", session.folder() / "content/art/character",
                              std::filesystem::copy_options::recursive);
        // The path in _skeletonJson is relative to the session's content folder, not to the asset
        // that names it.
        session.Write("Skeletons/Kid", Asset("SkeletonDataAsset", {{"_skeletonJson", "art/character/character.skeleton.json"}}));
        session.Write("Skeletons/KidAgain", Asset("SkeletonDataAsset", {{"_skeletonJson", "art/character/character.skeleton.json"},
                                                                         {"_scale", 0.02}}));
    }
    void TearDown() override { Log::SetStderrEnabled(true); }

    // Writes a template with a single node carrying the given components, then instantiates it. A
    // second call with the same path would overwrite the first template.
    GameObject* Spawn(const std::string& path, json components) {
        session.Write(path, Template(Node("Kid", std::move(components))));
        return session.Instantiate(path);
    }

    tarn::testing::ContentSession session;
};

TEST_F(SkeletonComponentTest, ContentLoadsEachSkeletonFileOnceAndBuildsTheSkeleton) {
    auto* kid = session.Asset<SkeletonDataAsset>("Skeletons/Kid");
    auto* again = session.Asset<SkeletonDataAsset>("Skeletons/KidAgain");
    ASSERT_TRUE(kid && again) << session.Errors();
    EXPECT_EQ(session.Errors(), "");
    // The pointers are compared, not the contents: both assets must share one loaded object. That
    // holds although their scales differ, so the scale belongs to the asset and must not be worked
    // into the shared data.
    EXPECT_EQ(kid->GetSkeletonData(), again->GetSkeletonData());
    EXPECT_EQ(SkeletonDataCache::Of(session.runtime()).FileLoads(), 1);
    EXPECT_FLOAT_EQ(again->scale(), 0.02f);

    GameObject* object = Spawn("Prefab/Kid", json::array({content::Component("SkeletonAnimation", {{"_skeletonDataAsset", AssetRef("Skeletons/Kid")},
                                                                                           {"_initialSkinName", "skin_b"},
                                                                                           {"_animationName", "walk"},
                                                                                           {"_loop", true}})}));
    ASSERT_TRUE(object) << session.Errors();
    auto* skeleton = object->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(skeleton->valid());
    EXPECT_EQ(skeleton->Skeleton()->CurrentSkin().Name(), "skin_b");
    EXPECT_EQ(skeleton->CurrentAnimationName(), "walk");
    EXPECT_TRUE(skeleton->AnimationState()->GetCurrent(0)->Loop());
}

TEST_F(SkeletonComponentTest, BrokenSkeletonFilesAreContentFaultsAtTheField) {
    // Each asset fails in its own way: no such file, a path that leaves the content folder, a file
    // that is not skeleton JSON, a number in place of a path, and JSON whose bone has no name.
    session.Write("Skeletons/Missing", Asset("SkeletonDataAsset", {{"_skeletonJson", "art/nobody.skeleton.json"}}));
    session.Write("Skeletons/Outside", Asset("SkeletonDataAsset", {{"_skeletonJson", "../x.skeleton.json"}}));
    session.Write("Skeletons/NotSkeleton", Asset("SkeletonDataAsset", {{"_skeletonJson", "art/character/RIG.md"}}));
    session.Write("Skeletons/Number", Asset("SkeletonDataAsset", {{"_skeletonJson", 3}}));
    tarn::testing::WriteFileBytes(session.folder() / "content/art/broken.skeleton.json", R"({"bones": [{"x": 1}]})");
    session.Write("Skeletons/Broken", Asset("SkeletonDataAsset", {{"_skeletonJson", "art/broken.skeleton.json"}}));
    for (const char* path : {"Skeletons/Missing", "Skeletons/Outside", "Skeletons/NotSkeleton", "Skeletons/Number", "Skeletons/Broken"}) {
        SCOPED_TRACE(path);
        // Faults pile up in the library over the loop, so the count from before the load is the
        // index of the first fault this asset adds. Without the ASSERT_GT, a load that adds none
        // would make the lookup read past the end.
        std::size_t before = session.library().errors().size();
        auto* asset = session.Asset<SkeletonDataAsset>(path);
        ASSERT_GT(session.library().errors().size(), before);
        const ContentError& error = session.library().errors()[before];
        EXPECT_EQ(error.pointer, "/fields/_skeletonJson") << error.ToString();
        EXPECT_NE(error.file.find(path), std::string::npos) << error.ToString();
        // The load may return null or an asset object. Both are accepted, as long as an asset that
        // does exist carries no data.
        if (asset) {
            EXPECT_EQ(asset->GetSkeletonData(), nullptr);
        }
    }
    EXPECT_NE(session.Errors().find("broken.skeleton.json"), std::string::npos) << session.Errors();

    // A skeleton without readable data stays uninitialised and draws nothing, without a fault.
    GameObject* object = Spawn("Prefab/Nobody", json::array({content::Component("SkeletonAnimation", {{"_skeletonDataAsset", AssetRef("Skeletons/Missing")}})}));
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->GetComponent<SkeletonAnimation>()->valid());
    session.runtime().Step(1 / 60.0);
}

TEST_F(SkeletonComponentTest, SkeletonsAdvanceByTheirClockAndTimeScaleWhileEnabled) {
    auto skeletonOf = [&](const std::string& name, json fields) {
        fields["_skeletonDataAsset"] = AssetRef("Skeletons/Kid");
        fields["_animationName"] = "idle";
        fields["_loop"] = true;
        return Spawn("Prefab/" + name, json::array({content::Component("SkeletonAnimation", fields)}))->GetComponent<SkeletonAnimation>();
    };
    SkeletonAnimation* plain = skeletonOf("Plain", json::object());
    SkeletonAnimation* fast = skeletonOf("Fast", {{"_timeScale", 2}});
    SkeletonAnimation* real = skeletonOf("Real", {{"_unscaledTime", true}});
    session.runtime().SetTimeScale(0.5f);
    // Sixteen steps of 0.0625 s are 1 s of real time, or 0.5 s at the runtime's scale of 0.5. So
    // plain reaches 0.5, fast 0.5 * 2 = 1, and real, which ignores the runtime's scale, 1. The
    // step is a power of two, so the sums carry no rounding error.
    for (int i = 0; i < 16; ++i) session.runtime().Step(0.0625);
    auto trackTime = [](SkeletonAnimation* s) { return s->AnimationState()->GetCurrent(0)->TrackTime(); };
    EXPECT_FLOAT_EQ(trackTime(plain), 0.5f);
    EXPECT_FLOAT_EQ(trackTime(fast), 1.0f);
    EXPECT_FLOAT_EQ(trackTime(real), 1.0f);
    // One more step would bring plain to 0.53125 if a disabled skeleton still advanced.
    plain->SetEnabled(false);
    session.runtime().Step(0.0625);
    EXPECT_FLOAT_EQ(trackTime(plain), 0.5f);
}

// The character walking, 0.2 s in, as a world skeleton beside a sprite, through a camera; and
// waving as a UI skeleton in a canvas above them.
TEST_F(SkeletonComponentTest, TheCharacterDrawsInASceneAsTheGoldenPicture) {
    Runtime& runtime = session.runtime();
    Screen::Of(runtime).SetProfile(DeviceProfile::Reference());
    auto offscreen = SdlRenderBackend::CreateOffscreen(270, 480);
    ASSERT_NE(offscreen, nullptr);
    // Ownership moves to the runtime on the next line, so the plain pointer needed for ReadFrame
    // is taken first. It is good only while the runtime keeps this backend.
    SdlRenderBackend* backend = offscreen.get();
    runtime.SetService<RenderBackend>(std::move(offscreen));
    // Textures come from the source tree, since the session folder holds a copy of the character
    // but not of the ball.
    TextureLibrary::Of(runtime).SetRoot(TARN_SOURCE_DIR "/content");

    GameObject* eye = runtime.CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 1, -10});
    eye->AddComponent<Camera>()->SetBackgroundColor({0.55f, 0.78f, 0.92f, 1});
    auto* ball = runtime.CreateGameObject("Ball")->AddComponent<SpriteRenderer>();
    ball->SetSpritePath("art/props/ball.svg");
    ball->transform().SetPosition({2, -2.2f, 0});
    ball->SetSortingOrder(1);

    GameObject* kid = Spawn("Prefab/Walker", json::array({content::Component("SkeletonAnimation", {{"_skeletonDataAsset", AssetRef("Skeletons/Kid")},
                                                                                          {"_initialSkinName", "skin_b"},
                                                                                          {"_animationName", "walk"},
                                                                                          {"_loop", true}})}));
    ASSERT_TRUE(kid) << session.Errors();
    kid->transform().SetPosition({-0.5f, -1.5f, 0});
    kid->transform().SetLocalScale({1.2f, 1.2f, 1});

    // Both UI objects are handed a RectTransform at creation. The static_cast on the badge's
    // transform below relies on that.
    GameObject* canvas = runtime.CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    GameObject* badge = runtime.CreateGameObject("Waver", &canvas->transform(), std::make_unique<RectTransform>());
    static_cast<RectTransform&>(badge->transform()).SetAnchoredPosition({380, 600});
    badge->transform().SetLocalScale({0.6f, 0.6f, 1});
    auto* waver = badge->AddComponent<SkeletonGraphic>();
    // This skeleton is set up in code rather than from a template, so Initialize is called by
    // hand, after the asset and animation are in place.
    waver->SetSkeletonDataAsset(session.Asset<SkeletonDataAsset>("Skeletons/Kid"));
    waver->SetAnimationName("wave");
    waver->SetLoop(true);
    waver->SetColor({1, 1, 1, 0.8f});
    waver->Initialize(true);
    // Four steps of 0.05 s give the 0.2 s of the golden picture. 0.05 has no exact binary form,
    // hence the tolerance in the check below.
    for (int i = 0; i < 4; ++i) runtime.Step(0.05);
    EXPECT_NEAR(kid->GetComponent<SkeletonAnimation>()->AnimationState()->GetCurrent(0)->TrackTime(), 0.2f, 1e-5);

    std::optional<Image> frame = backend->ReadFrame();
    ASSERT_TRUE(frame);
    tarn::testing::TempFolder out;
    std::string actual = (out / "character_scene_walk_0.2s.png").string();
    ASSERT_TRUE(frame->SavePng(actual));
    // When the variable is set, its value is the path of a second copy of the frame, written
    // before the comparison so that it is there even if that fails.
    if (const char* keep = std::getenv("TARN_SKELETON_CAPTURE")) frame->SavePng(keep);
    test::GoldenResult result =
        test::CompareWithGolden(actual, TARN_SOURCE_DIR "/tests/fixtures/golden/character_scene_walk_0.2s.png");
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace
