/*
 * Checks where a horizontal layout group puts its children and when it announces the sizes it
 * sets. Each test builds a holder with children, sets the group's options and runs a frame,
 * because the layout is applied in Step and not in the setters. Edges are then compared through
 * world corners, which include the children's scale. The last test listens on a child to show that
 * a size set by the layout is announced in the frame that sets it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// The cases fill this struct by position, so a field added or moved here shifts the values of
// every case in the table.
struct RowCase {
    const char* name;
    float spacing;
    RectOffset padding;
    TextAnchor alignment;
    bool expandWidth, expandHeight, controlWidth, controlHeight, useScale;
    float childScale;
    bool middleActive;
    // Of each active child, its left and top edge from the group's left and top edge, and its size.
    std::vector<float> lefts, tops;
    std::vector<Vector2> sizes;
};

class HorizontalLayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCanvas();
    }

    // A 1000 x 300 group with children of 200 x 100, 300 x 150 and 100 x 50.
    HorizontalLayoutGroup* MakeRow(std::vector<RectTransform*>& children) {
        // Created under the canvas that SetUp makes, so MakeCanvas has to run first.
        RectTransform* holder = MakeRect("Row", canvas->transform(), {0, 0}, {1000, 300});
        auto* row = holder->gameObject().AddComponent<HorizontalLayoutGroup>();
        const Vector2 sizes[] = {{200, 100}, {300, 150}, {100, 50}};
        // Children are appended to the caller's vector, which is not cleared, so callers pass in
        // an empty one.
        for (int i = 0; i < 3; ++i) children.push_back(MakeRect("Child" + std::to_string(i), *holder, {0, 0}, sizes[i]));
        return row;
    }
};

}  // namespace

TEST_F(HorizontalLayoutGroupTest, PlacesActiveChildrenBySpacingPaddingAndAlignment) {
    const RectOffset pad{20, 20, 10, 10};
    const std::vector<Vector2> natural = {{200, 100}, {300, 150}, {100, 50}};
    // The children take 200 + 300 + 100 and two gaps of 30, so 660 of the 960 inside the padding,
    // leaving 300. Centred, the row starts at 20 + 150 = 170; at the right, at 20 + 300 = 320.
    // Expanding shares the 300 out, 100 per child, so the cells are 300, 400 and 200 wide and
    // start at 20, 350 and 780; centring adds 50 in each. With controlled sizes the cells are
    // equal: (960 - 60) / 3 = 300. Vertically 280 remain, so a centred child of 100 has its top at
    // 10 + 90.
    const RowCase cases[] = {
        {"upper left", 30, pad, TextAnchor::UpperLeft, false, false, false, false, false, 1, true,
         {20, 250, 580}, {10, 10, 10}, natural},
        {"middle centre", 30, pad, TextAnchor::MiddleCenter, false, false, false, false, false, 1, true,
         {170, 400, 730}, {100, 75, 125}, natural},
        {"lower right", 30, pad, TextAnchor::LowerRight, false, false, false, false, false, 1, true,
         {320, 550, 880}, {190, 140, 240}, natural},
        {"expanded cells, left in cell", 30, pad, TextAnchor::UpperLeft, true, true, false, false, false, 1, true,
         {20, 350, 780}, {10, 10, 10}, natural},
        {"expanded cells, centred in cell", 30, pad, TextAnchor::MiddleCenter, true, true, false, false, false, 1, true,
         {70, 400, 830}, {100, 75, 125}, natural},
        {"inactive child skipped", 30, pad, TextAnchor::UpperLeft, false, false, false, false, false, 1, false,
         {20, 250}, {10, 10}, {{200, 100}, {100, 50}}},
        {"sizes controlled and expanded", 30, pad, TextAnchor::UpperLeft, true, true, true, true, false, 1, true,
         {20, 350, 680}, {10, 10, 10}, {{300, 280}, {300, 280}, {300, 280}}},
        {"child scale counted", 30, pad, TextAnchor::UpperLeft, false, false, false, false, true, 0.5f, true,
         {20, 150, 330}, {10, 10, 10}, {{100, 50}, {150, 75}, {50, 25}}},
        {"no spacing or padding", 0, {}, TextAnchor::UpperLeft, false, false, false, false, false, 1, true,
         {0, 200, 500}, {0, 0, 0}, natural},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RectTransform*> children;
        HorizontalLayoutGroup* row = MakeRow(children);
        row->SetSpacing(c.spacing);
        row->SetPadding(c.padding);
        row->SetChildAlignment(c.alignment);
        row->SetChildForceExpandWidth(c.expandWidth);
        row->SetChildForceExpandHeight(c.expandHeight);
        row->SetChildControlWidth(c.controlWidth);
        row->SetChildControlHeight(c.controlHeight);
        row->SetChildScaleWidth(c.useScale);
        row->SetChildScaleHeight(c.useScale);
        // Set in every case; where scale is not counted, childScale is 1 and changes nothing.
        for (RectTransform* child : children) child->SetLocalScale({c.childScale, c.childScale, 1});
        children[1]->gameObject().SetActive(c.middleActive);
        // Erased after being deactivated through its index, so that the remaining entries line up
        // with the two expected values.
        if (!c.middleActive) children.erase(children.begin() + 1);
        Step();

        auto group = row->rectTransform()->worldCorners();
        // Fatal on mismatch, because the loop below indexes the expected values by child.
        ASSERT_EQ(children.size(), c.lefts.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            auto corners = children[i]->worldCorners();
            EXPECT_NEAR(corners[0].x - group[0].x, c.lefts[i], 1e-2f);
            // World y grows upward, so the distance from the top is the group's top left corner
            // (index 1) minus the child's.
            EXPECT_NEAR(group[1].y - corners[1].y, c.tops[i], 1e-2f);
            // The diagonal from bottom left to top right gives the size as drawn: a 200 x 100
            // child at scale 0.5 measures 100 x 50.
            ExpectNear(corners[2].xy() - corners[0].xy(), c.sizes[i], 1e-2f);
        }
        // Each case builds its own row under the shared canvas, so the finished one is destroyed
        // and a frame run before the next.
        runtime.Destroy(&row->gameObject());
        Step();
    }
}

TEST_F(HorizontalLayoutGroupTest, ScaledAnswerButtonsFillTheHolderExactly) {
    // Holder 900 wide, spacing 30, padding 20 + 20, three 300-wide buttons: scale (900 - 100) / 900.
    RectTransform* holder = MakeRect("Holder", canvas->transform(), {0, 0}, {900, 300});
    auto* row = holder->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(30);
    row->SetPadding({20, 20, 0, 0});
    row->SetChildForceExpandWidth(false);
    row->SetChildScaleWidth(true);
    // Each button is drawn 300 * 8 / 9 = 266.67 wide, three make 800, and two gaps of 30 with 40
    // of padding bring the total to 900.
    float scale = 800.0f / 900.0f;
    std::vector<RectTransform*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(MakeRect("Button", *holder, {0, 0}, {300, 320}));
        buttons.back()->SetLocalScale({scale, scale, scale});
    }
    Step();
    auto group = holder->worldCorners();
    EXPECT_NEAR(buttons[0]->worldCorners()[0].x - group[0].x, 20, 1e-2f);
    EXPECT_NEAR(group[2].x - buttons[2]->worldCorners()[2].x, 20, 1e-2f);
    EXPECT_NEAR(buttons[1]->worldCorners()[0].x - buttons[0]->worldCorners()[2].x, 30, 1e-2f);
}

namespace {

class SizeCounter : public Component {
public:
    void OnRectTransformDimensionsChange() override { ++count; }
    int count = 0;
};

}  // namespace

TEST_F(HorizontalLayoutGroupTest, SizesTheLayoutSetsAreAnnouncedInTheSameFrame) {
    std::vector<RectTransform*> children;
    HorizontalLayoutGroup* row = MakeRow(children);
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    auto* counter = children[0]->gameObject().AddComponent<SizeCounter>();
    Step();
    int afterFirst = counter->count;
    EXPECT_EQ(afterFirst, 1);
    // Spacing and padding are left unset, so three children share the full 1000 and each takes the
    // whole height of 300.
    ExpectNear(children[0]->size(), {1000 / 3.0f, 300}, 1e-2f);

    // A new sibling shrinks every controlled cell; the change is heard within that frame.
    MakeRect("Extra", *row->rectTransform());
    Step();
    EXPECT_EQ(counter->count, 2);
    ExpectNear(children[0]->size(), {250, 300}, 1e-2f);
    // A frame in which the layout sets the same size again announces nothing.
    Step();
    EXPECT_EQ(counter->count, 2);
}
