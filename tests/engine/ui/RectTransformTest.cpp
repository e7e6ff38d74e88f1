/*
 * Checks how anchors, pivot, anchored position and size delta determine a rectangle, and how its
 * size changes are announced. Geometry is read straight after a setter, without running a frame,
 * and it reaches the descendants as well. Announcements work differently: they wait for the layout
 * pass in Step, which compares each size with the one last announced. The watcher components count
 * those calls, and one of them resizes itself in the handler to test how far a pass goes on.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// Counts the size announcements its object receives.
class SizeWatcher : public Component {
public:
    void OnRectTransformDimensionsChange() override {
        ++count;
        // The cast requires the component to sit on an object made with a RectTransform, as those
        // from MakeRect are.
        lastSize = static_cast<RectTransform&>(transform()).size();
    }
    int count = 0;
    Vector2 lastSize;
};

class RectTransformTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeCanvas();
        parent = MakeRect("Parent", canvas->transform(), {0, 0}, {400, 200});
    }
    RectTransform* parent = nullptr;
};

struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 localPosition, offsetMin, offsetMax;
};

}  // namespace

// The parent is 400 x 200 around its centre: its rectangle runs from (-200, -100) to (200, 100).
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // Size is the parent's size times the anchor span, plus sizeDelta: "bottom strip" is 400 * 1 -
    // 100 = 300 wide and 0 + 50 high. offsetMin is anchoredPosition - pivot * sizeDelta, here 0 +
    // 50 and 10 - 0, and offsetMax adds sizeDelta to that, giving (-50, 60). rect is measured from
    // the pivot, so its x is -0.5 * 300 = -150. localPosition runs from the parent's pivot: -100 +
    // 10 = -90 in y.
    const PlacementCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 30}, {-25, -15, 50, 30}, {10, 20}, {-15, 5}, {35, 35}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}, {10, 20}, {-10, -20}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {60, 40}, {0, -40, 60, 40}, {-195, 95}, {5, -45}, {65, -5}},
        {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-100, 50}, {-150, 0, 300, 50}, {0, -90}, {50, 10}, {-50, 60}},
        {"right edge", {1, .5f}, {1, .5f}, {1, .5f}, {-10, 0}, {80, 20}, {-80, -10, 80, 20}, {190, 0}, {-90, -10}, {-10, 10}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect(c.name, *parent);
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.anchoredPosition);
        rect->SetSizeDelta(c.sizeDelta);
        Rect r = rect->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
        EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
        ExpectNear(rect->localPosition().xy(), c.localPosition);
        ExpectNear(rect->offsetMin(), c.offsetMin);
        ExpectNear(rect->offsetMax(), c.offsetMax);
    }
}

TEST_F(RectTransformTest, WorldCornersFollowTheCanvasPlacement) {
    // Reference screen, overlay canvas: world space is screen pixels, the canvas centred at (621, 1104).
    RectTransform* rect = MakeRect("Box", *parent, {10, 20}, {50, 30});
    auto corners = rect->worldCorners();
    // The corners run from bottom left to top left, top right and bottom right. The box is centred
    // at (631, 1124), and half its size, 25 x 15, leads to (606, 1109).
    ExpectNear(corners[0], {606, 1109, 0});
    ExpectNear(corners[1], {606, 1139, 0});
    ExpectNear(corners[2], {656, 1139, 0});
    ExpectNear(corners[3], {656, 1109, 0});

    parent->SetLocalScale({2, 2, 1});
    // The parent's scale multiplies the child's offset as well as its size, about the parent's
    // pivot at (621, 1104).
    ExpectNear(rect->worldCorners()[0], {621 + 2 * -15.0f, 1104 + 2 * 5.0f, 0});
}

TEST_F(RectTransformTest, SettingAnOffsetMovesOnlyThatCorner) {
    RectTransform* rect = MakeRect("Stretch", *parent);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetOffsetMin({10, 20});
    ExpectNear(rect->offsetMax(), {0, 0});
    // The near corner stays at (10, 20), so the size has to give way: 400 - 10 - 30 = 360 and 200
    // - 20 - 40 = 140.
    rect->SetOffsetMax({-30, -40});
    ExpectNear(rect->offsetMin(), {10, 20});
    ExpectNear(rect->size(), {360, 140});
    auto corners = rect->worldCorners();
    ExpectNear(corners[0].xy() - parent->worldCorners()[0].xy(), {10, 20});
    ExpectNear(parent->worldCorners()[2].xy() - corners[2].xy(), {30, 40});

    // The anchors still span the parent, so a width of 100 needs a sizeDelta of 100 - 400 = -300
    // in x. The height is left alone.
    rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_NEAR(rect->size().x, 100, 1e-3f);
    EXPECT_NEAR(rect->size().y, 140, 1e-3f);
}

TEST_F(RectTransformTest, ResizingTheParentReplacesChildrenAtOnce) {
    RectTransform* stretched = MakeRect("Stretched", *parent);
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({-20, -20});
    RectTransform* corner = MakeRect("Corner", *stretched, {0, 0}, {10, 10});
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});

    // No Step follows: the new size has to reach both the child and the grandchild at once.
    // Stretched becomes 600 - 20 by 300 - 20, and Corner sits on its upper right corner, half of
    // that from the centre.
    parent->SetSizeDelta({600, 300});
    EXPECT_NEAR(stretched->size().x, 580, 1e-3f);
    EXPECT_NEAR(stretched->size().y, 280, 1e-3f);
    ExpectNear(corner->localPosition().xy(), {290, 140});
    ExpectNear(corner->position().xy(), {621 + 290, 1104 + 140});
}

TEST_F(RectTransformTest, PlacingFromOutsideMovesTheAnchoredPosition) {
    RectTransform* rect = MakeRect("Box", *parent, {0, 0}, {50, 50});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    // The anchor is the parent's bottom left corner, so an anchored position of zero lies at
    // (-200, -100).
    ExpectNear(rect->localPosition().xy(), {-200, -100});

    rect->SetLocalPosition({-150, -80, 5});
    // Anchored position is the local position minus the anchor point: -150 + 200 = 50 and -80 +
    // 100 = 20. z has no part in this and is kept as given.
    ExpectNear(rect->anchoredPosition(), {50, 20});
    EXPECT_FLOAT_EQ(rect->localPosition().z, 5);

    rect->SetPosition({621, 1104, 0});
    ExpectNear(rect->anchoredPosition(), {200, 100});

    // Re-parenting keeps the world place and the size.
    RectTransform* other = MakeRect("Other", canvas->transform(), {100, 100}, {10, 10});
    rect->SetParent(other, true);
    ExpectNear(rect->position().xy(), {621, 1104});
    ExpectNear(rect->size(), {50, 50});
    // The box is now at (-100, -100) from Other's centre. Its anchor moved to Other's bottom left
    // corner at (-5, -5), which leaves -95 on each axis.
    ExpectNear(rect->anchoredPosition(), {-100 + 5, -100 + 5});

    // Without worldPositionStays the anchored placement is kept against the new parent.
    rect->SetParent(parent, false);
    ExpectNear(rect->anchoredPosition(), {-95, -95});
    // The same -95 now counts from the anchor at (-200, -100), so the box moves in the world.
    ExpectNear(rect->localPosition().xy(), {-295, -195});
}

TEST_F(RectTransformTest, SizeChangesAreAnnouncedOncePerFrameByTheLayoutPass) {
    RectTransform* box = MakeRect("Box", *parent, {0, 0}, {50, 50});
    auto* watcher = box->gameObject().AddComponent<SizeWatcher>();
    RectTransform* stretched = MakeRect("Stretched", *box);
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});
    stretched->SetSizeDelta({0, 0});
    auto* inner = stretched->gameObject().AddComponent<SizeWatcher>();

    Step();
    EXPECT_EQ(watcher->count, 1) << "announced once after activation";
    EXPECT_EQ(inner->count, 1);

    box->SetSizeDelta({60, 60});
    box->SetSizeDelta({70, 70});
    EXPECT_EQ(watcher->count, 1) << "not inside the setter";
    Step();
    EXPECT_EQ(watcher->count, 2);
    // Two changes before the pass collapse into one call, and the handler sees the final size, not
    // the 60 in between.
    ExpectNear(watcher->lastSize, {70, 70});
    EXPECT_EQ(inner->count, 2) << "a stretched child changed size too";

    box->SetAnchoredPosition({30, 30});
    Step();
    EXPECT_EQ(watcher->count, 2) << "moving is no size change";

    box->SetSizeDelta({80, 80});
    box->SetSizeDelta({70, 70});
    Step();
    // The pass looks at the size and not at whether a setter ran, so a change that is undone in
    // time goes unheard.
    EXPECT_EQ(watcher->count, 2) << "back to the announced size within the frame";

    box->gameObject().SetActive(false);
    box->SetSizeDelta({90, 90});
    Step();
    EXPECT_EQ(watcher->count, 2) << "inactive objects hear nothing";
    box->gameObject().SetActive(true);
    Step();
    // The size set while inactive was held back, not lost; it is announced in the first frame
    // after reactivation.
    EXPECT_EQ(watcher->count, 3);
    ExpectNear(watcher->lastSize, {90, 90});
}

namespace {

// Grows its own rectangle when told its size changed, until it reaches a limit.
class Grower : public Component {
public:
    void OnRectTransformDimensionsChange() override {
        ++count;
        auto& rect = static_cast<RectTransform&>(transform());
        // The setter is called from inside the announcement, so the new size has to be picked up
        // by a further round of the same pass.
        if (rect.sizeDelta().x < limit) rect.SetSizeDelta(rect.sizeDelta() + Vector2{10, 0});
    }
    float limit = 0;
    int count = 0;
};

}  // namespace

TEST_F(RectTransformTest, SizeChangesMadeByHandlersAreAnnouncedInTheSameFrameUpToALimit) {
    RectTransform* box = MakeRect("Box", *parent, {0, 0}, {50, 50});
    auto* grower = box->gameObject().AddComponent<Grower>();
    grower->limit = 70;
    Step();
    // Called at 50 and at 60, growing each time, and at 70, where the limit stops it. That last
    // call ends the pass with no change left.
    EXPECT_EQ(grower->count, 3);
    EXPECT_NEAR(box->size().x, 70, 1e-3f);
    EXPECT_FALSE(Log::Contains("did not settle"));

    // Far out of reach, so every round makes another change and the round limit has to end the
    // pass.
    grower->limit = 1e9f;
    box->SetSizeDelta({75, 50});
    Step();
    // Each round announces the box once, which adds exactly kMaxLayoutRounds calls to the earlier
    // three before the pass gives up and logs it.
    EXPECT_EQ(grower->count, 3 + UiSystem::kMaxLayoutRounds);
    EXPECT_TRUE(Log::Contains("did not settle"));
}
