/*
 * Checks how transforms combine along the hierarchy and what reparenting preserves. The fixture
 * places one child under a moved, turned and scaled parent, and the tests read local and world
 * values back through it. They also cover sibling order, lookup by path, the refusal of cycles,
 * and placing a template under a parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace tarn;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = &runtime.CreateGameObject("parent")->transform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 0, 90});
        parent->SetLocalScale({2, 2, 1});
        child = &runtime.CreateGameObject("child", parent)->transform();
        child->SetLocalPosition({1, 0, 0});
    }
    Runtime runtime;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

}  // namespace

TEST_F(TransformTest, WorldPlacementComposesParentRotationAndScale) {
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees to (0, 2, 0), then moved by
    // (10, 0, 0).
    ExpectNear(child->position(), {10, 2, 0});
    EXPECT_NEAR(child->eulerAngles().z, 90, 1e-3f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    child->SetPosition({10, 4, 0});
    // The way back undoes the steps in reverse: (0, 4, 0) from the parent, turned back to (4, 0,
    // 0), halved to (2, 0, 0).
    ExpectNear(child->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalOne) {
    Transform* other = &runtime.CreateGameObject("other")->transform();
    other->SetLocalPosition({-5, 0, 0});

    child->SetParent(other, true);
    ExpectNear(child->position(), {10, 2, 0});
    // Keeping the world placement rewrites the local one: x becomes 10 - (-5) = 15, and the old
    // parent's turn and scale move into the child.
    ExpectNear(child->localPosition(), {15, 2, 0});
    EXPECT_NEAR(child->localEulerAngles().z, 90, 1e-3f);
    ExpectNear(child->localScale(), {2, 2, 1});

    // Passing false keeps the local values as they are, so the child's world placement changes
    // instead.
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {15, 2, 0});
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(other->childCount(), 0);
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    Transform* second = &runtime.CreateGameObject("second", parent)->transform();
    Transform* third = &runtime.CreateGameObject("third", parent)->transform();
    runtime.CreateGameObject("leaf", second);
    // The order goes from child, second, third to third, child, second, which puts second at index
    // 2.
    third->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), third);
    EXPECT_EQ(parent->GetChild(1), child);
    EXPECT_EQ(second->GetSiblingIndex(), 2);
    child->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(2), child);
    EXPECT_EQ(parent->Find("second/leaf")->gameObject().name(), "leaf");
    EXPECT_EQ(parent->Find("second/missing"), nullptr);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Log::ClearEntries();
    // This would close a loop in the hierarchy, so the call must leave both parents as they were
    // and log the reason.
    parent->SetParent(child);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(Log::Contains("under itself or one of its descendants"));
}

TEST_F(TransformTest, InstantiateUnderAParentKeepsLocalOrWorldPlacement) {
    ObjectTemplate prefab;
    prefab.root.name = "item";
    prefab.root.localPosition = {3, 0, 0};
    GameObject* local = runtime.Instantiate(prefab, parent, false);
    // The template's (3, 0, 0) counts as local here: doubled, turned to (0, 6, 0), then moved by
    // 10 in x.
    ExpectNear(local->transform().position(), {10, 6, 0});
    GameObject* world = runtime.Instantiate(prefab, parent, true);
    // With true, the same template position is taken as a world position, though the object still
    // hangs under the parent.
    ExpectNear(world->transform().position(), {3, 0, 0});
    EXPECT_EQ(world->transform().parent(), parent);
}
