#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/UiImage.h"
#include "support/TempFolder.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/GoldenImage.h"

using namespace tarn;
using namespace tarn::test;

namespace {

const std::filesystem::path kSourceDir = TARN_SOURCE_DIR;
const std::filesystem::path kGolden = kSourceDir / "tests/fixtures/golden/ui_answer_screen_phone.png";

// A gameplay-like screen made only of engine widgets from a content template (three answer buttons
// with icons, a row of stage markers, a popup panel with text), drawn offscreen at the phone
// profile's full size from the game's own art.
class UiGoldenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UseProfile(DeviceProfile::Phone());
        auto offscreen = SdlRenderBackend::CreateOffscreen(1080, 2400);
        ASSERT_NE(offscreen, nullptr);
        backend = offscreen.get();
        runtime.SetService<RenderBackend>(std::move(offscreen));
        // Rooted at the game's content, so the template's art paths resolve as the game's do.
        library = &ContentLibrary::Install(runtime, kSourceDir / "content");
        ASSERT_TRUE(library->LoadFromText("Prefab/AnswerScreen",
                                          tarn::testing::ReadFileBytes(kSourceDir / "tests/fixtures/ui/AnswerScreen.json")));
        ObjectTemplate* screen = library->LoadTemplate("Prefab/AnswerScreen");
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(library->errors().empty()) << library->errors().front().ToString();
        root = runtime.Instantiate(*screen);
    }

    Image Capture() {
        Step();
        std::optional<Image> frame = backend->ReadFrame();
        EXPECT_TRUE(frame.has_value());
        return frame.value_or(Image(1, 1));
    }

    SdlRenderBackend* backend = nullptr;
    ContentLibrary* library = nullptr;
    GameObject* root = nullptr;
};

}  // namespace

TEST_F(UiGoldenTest, TheAnswerScreenMatchesItsGoldenPicture) {
    tarn::testing::TempFolder folder;
    const std::string actual = (folder / "ui_answer_screen_phone.png").string();
    ASSERT_TRUE(Capture().SavePng(actual));
    GoldenResult result = CompareWithGolden(actual, kGolden.string());
    EXPECT_TRUE(result.passed) << result.message;
}

TEST_F(UiGoldenTest, TheToleranceStillSeesOneWrongIcon) {
    std::optional<Image> golden = Image::Load(kGolden.string());
    ASSERT_TRUE(golden.has_value());
    Transform* icon = root->transform().Find("Answers/AnswerKey/Icon");
    ASSERT_NE(icon, nullptr);
    icon->gameObject().GetComponent<UiImage>()->SetSpritePath("art/icons/icon_fish.svg");
    GoldenResult result = CompareImages(Capture(), *golden);
    EXPECT_FALSE(result.passed) << "mean " << result.meanDifference << ", mismatching " << result.mismatchShare;
}
