/*
 * Checks how canvas groups pass alpha, pointer blocking and interactability down the tree. One
 * image hangs under two nested rects, which tests turn into groups, and a larger image in a
 * sibling tree lies beneath it. Results are read from the draw list, from a raycast at the centre
 * and from the state computed for an object.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

class CanvasGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCanvas();
        // Made before the front image's branch and so drawn beneath it. Both cover the centre,
        // which lets a raycast there tell which of them caught the pointer.
        back = MakeImage("Back", canvas->transform(), {0, 0}, {300, 300});
        outer = MakeRect("Outer", canvas->transform());
        middle = MakeRect("Middle", *outer);
        front = MakeImage("Front", *middle, {0, 0}, {100, 100});
    }

    float DrawnAlpha(const Graphic* graphic) {
        // The hit is ignored. The call is there to bring the draw list up to date with the groups
        // just changed, since no frame is stepped.
        UiSystem::Of(runtime).Raycast({0, 0});
        for (const UiDrawItem& item : UiSystem::Of(runtime).drawList().items()) {
            if (item.graphic == graphic) return item.alpha;
        }
        ADD_FAILURE() << "not drawn";
        // An alpha can't be -1, so the caller's comparison fails as well.
        return -1;
    }
    GameObject* HitAtCentre() { return UiSystem::Of(runtime).Raycast(ScreenPointOf({0, 0})); }

    UiImage* back = nullptr;
    RectTransform* outer = nullptr;
    RectTransform* middle = nullptr;
    UiImage* front = nullptr;
};

}  // namespace

TEST_F(CanvasGroupTest, NestedAlphasMultiplyUnlessAGroupIgnoresItsParents) {
    auto* top = outer->gameObject().AddComponent<CanvasGroup>();
    auto* inner = middle->gameObject().AddComponent<CanvasGroup>();
    top->SetAlpha(0.5f);
    inner->SetAlpha(0.4f);
    // 0.5 * 0.4 = 0.2, both in the list as drawn and in the state computed below.
    EXPECT_NEAR(DrawnAlpha(front), 0.2f, 1e-6f);
    EXPECT_NEAR(DrawnAlpha(back), 1.0f, 1e-6f) << "a sibling tree is not affected";
    EXPECT_NEAR(CanvasGroup::StateAt(front->gameObject()).alpha, 0.2f, 1e-6f);

    inner->SetIgnoreParentGroups(true);
    EXPECT_NEAR(DrawnAlpha(front), 0.4f, 1e-6f);
    // Disabling also switches off its wish to ignore the parents, so the outer 0.5 applies again.
    inner->SetEnabled(false);
    EXPECT_NEAR(DrawnAlpha(front), 0.5f, 1e-6f) << "a disabled group counts for nothing";
}

// Blocking needs the agreement of each group up the tree, until one that ignores its parents ends
// the climb.
TEST_F(CanvasGroupTest, AGroupThatDoesNotBlockLetsThePointerThroughToWhatLiesBeneath) {
    EXPECT_EQ(HitAtCentre(), &front->gameObject());
    auto* top = outer->gameObject().AddComponent<CanvasGroup>();
    top->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAtCentre(), &back->gameObject());

    // Blocking inside a group that does not block still lets through...
    auto* inner = middle->gameObject().AddComponent<CanvasGroup>();
    // The inner group blocks by default, but the outer one still decides.
    EXPECT_EQ(HitAtCentre(), &back->gameObject());
    // ...unless the inner group ignores the ones above it.
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAtCentre(), &front->gameObject());

    // Alpha has nothing to do with it: a transparent blocking graphic still catches the pointer.
    inner->SetAlpha(0);
    EXPECT_EQ(HitAtCentre(), &front->gameObject());
}

TEST_F(CanvasGroupTest, InteractableIsSharedDownTheTree) {
    auto* top = outer->gameObject().AddComponent<CanvasGroup>();
    auto* inner = middle->gameObject().AddComponent<CanvasGroup>();
    top->SetInteractable(false);
    // The inner group is interactable itself, yet the outer one rules it out; the sibling tree is
    // untouched.
    EXPECT_FALSE(CanvasGroup::StateAt(front->gameObject()).interactable);
    EXPECT_TRUE(CanvasGroup::StateAt(back->gameObject()).interactable);
    // Cuts off the outer group, leaving the inner group's own setting to decide.
    inner->SetIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::StateAt(front->gameObject()).interactable);
}
