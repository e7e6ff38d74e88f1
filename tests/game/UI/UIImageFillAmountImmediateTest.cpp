/*
 * Builds a fill bar from authored content and checks how one pair of amounts ends up as an image
 * fraction and as label text. Spawn writes the prefab, instantiates it and returns its three
 * components. The test then runs a frame, sets the amounts and reads the image and the label back.
 */
#include <gtest/gtest.h>

#include "UI/GamePlay/UIImageFillAmountImmediate.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;

namespace {

struct FillBar {
    tarn::UiImage* image;
    tarn::Text* text;
    UIImageFillAmountImmediate* bar;
};

// The second entry of arrProgress is null, so every case also writes its text with an empty slot
// in the list.
FillBar Spawn(ContentSession& session, bool integers, bool onlyCurrent) {
    json bar = Component("UIImageFillAmountImmediate",
                         {{"_usedIntProgress", integers},
                          {"_onlyShowCurrentAmount", onlyCurrent},
                          {"currentFillAmount", 0.25},
                          {"arrProgress", {ComponentRef("Bar/Label", "Text"), nullptr}},
                          {"_imageFillAmount", ComponentRef("Bar", "Image")}});
    session.Write("Prefab/Bar", Template(Node("Bar", {Component("Image", {{"_fillMethod", "Horizontal"}}), bar},
                                              {Node("Label", {Component("Text")})})));
    tarn::GameObject* root = session.Instantiate("Prefab/Bar");
    EXPECT_NE(root, nullptr) << session.Errors();
    return {root->GetComponent<tarn::UiImage>(), root->transform().GetChild(0)->gameObject().GetComponent<tarn::Text>(),
            root->GetComponent<UIImageFillAmountImmediate>()};
}

}  // namespace

TEST(UIImageFillAmountImmediateTest, FillsTheImageAndWritesTheAmounts) {
    struct Case {
        bool integers;
        bool onlyCurrent;
        float total, current;
        const char* text;
    };
    // With integers on, 3.7 of 5 reads "3/5": the text drops the fraction instead of rounding,
    // while the image still gets 3.7 / 5 = 0.74.
    const Case cases[] = {
        {true, false, 5, 3.7f, "3/5"},
        {true, true, 5, 3.7f, "3"},
        {false, false, 4, 1.5f, "1.5/4"},
        {false, true, 4, 1.5f, "1.5"},
    };
    for (const Case& c : cases) {
        ContentSession session;
        session.runtime().RegisterScene("empty", [](tarn::Scene&, std::string&) { return true; });
        session.runtime().LoadScene("empty");
        FillBar bar = Spawn(session, c.integers, c.onlyCurrent);
        // The stored 0.25 is expected on the image once this frame has let the component start.
        session.runtime().Step(1 / 60.0);
        EXPECT_FLOAT_EQ(bar.image->fillAmount(), 0.25f) << "first start shows the stored fraction";
        bar.bar->SetFillAmount(c.total, c.current);
        EXPECT_FLOAT_EQ(bar.image->fillAmount(), c.current / c.total);
        EXPECT_EQ(bar.text->text(), c.text);
        // This call moves the image alone. In the 1.5 of 4 cases the image shows 0.9 while
        // CurrentFillAmount still gives 0.375.
        bar.bar->SetCurrentFillAmount(0.9f);
        EXPECT_FLOAT_EQ(bar.image->fillAmount(), 0.9f);
        EXPECT_FLOAT_EQ(bar.bar->CurrentFillAmount(), c.current / c.total) << "the stored fraction stays";
    }
}
