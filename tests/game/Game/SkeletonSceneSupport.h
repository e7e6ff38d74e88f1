/*
 * Gives skeleton tests a running engine with two loaded skeletons and short ways to put them on
 * screen. SetUp loads the data into assets owned by the runtime, World and Ui build an initialised
 * component from such an asset, and Steps moves the time on. The arm skeleton is written out in
 * place, so expected angles can be worked out from its two keyframes per animation.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TempFolder.h"

namespace game_test {

// A runtime with the demo character (animations by index: 0 idle 3.2 s, 1 walk 0.8 s, 2 talk
// 1.6 s, ...) and a one-bone "arm" skeleton whose animations start from the setup pose:
// "swing" (2 s, the arm turns 0 -> 90 degrees) and "nod" (1.25 s).
class SkeletonScene : public ::testing::Test {
protected:
    void SetUp() override {
        tarn::Log::SetStderrEnabled(false);
        tarn::Log::ClearEntries();
        tarn::ContentErrors errors;
        character = Asset("character", tarn::SkeletonDataLoader::LoadFile(
                                           TARN_SOURCE_DIR "/content/art/character/character.skeleton.json", errors));
        // The arm's skin names this image, so the file is put into the folder before the loader
        // gets that folder as its base.
        tarn::testing::WriteFileBytes(folder / "arm.svg",
                                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="40"/>)");
        arm = Asset("arm", tarn::SkeletonDataLoader::LoadText(R"({
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 10}],
          "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}],
          "skins": [{"name": "default", "attachments": {"arm": {"arm": {"image": "arm.svg", "width": 10, "height": 40}}}}],
          "animations": [
            {"name": "swing", "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]}}},
            {"name": "nod", "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1.25, "value": 10}]}}}
          ]})", "arm.skeleton.json", folder.Path(), errors));
        // Errors from both loads are collected in one list and reported here, so broken content
        // shows up as itself and not as a puzzling failure later in a test.
        for (const auto& error : errors) ADD_FAILURE() << error.ToString();
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // The runtime takes over ownership, so the returned pointer is good only as long as the
    // runtime lives.
    tarn::SkeletonDataAsset* Asset(const std::string& name, std::shared_ptr<const tarn::SkeletonData> data) {
        auto asset = std::make_unique<tarn::SkeletonDataAsset>();
        asset->SetSkeletonData(name + ".skeleton.json", std::move(data));
        return runtime.AddAsset(std::move(asset));
    }

    tarn::SkeletonAnimation* World(tarn::SkeletonDataAsset* data, const std::string& name = "Character",
                                   const std::string& animation = "", bool loop = false) {
        auto* skeleton = runtime.CreateGameObject(name)->AddComponent<tarn::SkeletonAnimation>();
        skeleton->SetSkeletonDataAsset(data);
        skeleton->SetAnimationName(animation);
        skeleton->SetLoop(loop);
        // Initialize comes last because it builds the skeleton from the asset, animation and loop
        // set above.
        skeleton->Initialize(true);
        return skeleton;
    }

    tarn::SkeletonGraphic* Ui(tarn::SkeletonDataAsset* data, const std::string& name = "UiCharacter") {
        // A UI object needs a RectTransform, which has to be handed over at creation in place of
        // the plain transform.
        tarn::GameObject* object = runtime.CreateGameObject(name, nullptr, std::make_unique<tarn::RectTransform>());
        auto* skeleton = object->AddComponent<tarn::SkeletonGraphic>();
        skeleton->SetSkeletonDataAsset(data);
        skeleton->Initialize(true);
        return skeleton;
    }

    static float ArmRotation(tarn::SkeletonAnimation& skeleton) { return skeleton.Skeleton()->FindBone("arm")->rotation; }

    // Tests that count frames exactly pass 0.0625: 1/16 has an exact binary form, so the sums
    // don't drift as they can with 1/60.
    void Steps(int frames, double seconds = 1 / 60.0) {
        for (int i = 0; i < frames; ++i) runtime.Step(seconds);
    }

    // Declared before the runtime and so destroyed after it, which keeps the folder in place while
    // the runtime shuts down.
    tarn::testing::TempFolder folder;
    tarn::Runtime runtime;
    tarn::SkeletonDataAsset* character = nullptr;
    tarn::SkeletonDataAsset* arm = nullptr;
};

}  // namespace game_test
