/*
 * Exercises the skeleton's pose state without any drawing: world transforms, setup pose, skins and
 * attachments, quads and copying. Each test writes its document through SkeletonFiles, builds a
 * Skeleton from the loaded data and changes bones or slots through the pointers the Find methods
 * return. Changes to bones, position or scale are followed by UpdateWorldTransform before world
 * values are read. The loaded data is shared and const, while the pose belongs to each Skeleton.
 */
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace tarn;
using tarn::testing::BaseSkeleton;
using tarn::testing::Json;
using tarn::testing::SkeletonFiles;

namespace {

// Each message adds the other coordinate, so a failure on one axis still shows the whole point.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "y " << actual.y;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "x " << actual.x;
}

// A parent rotated 90 degrees and stretched 2x along its own x, and a child rotated 30 degrees.
Json LeverSkeleton() {
    return Json::parse(R"({
      "bones": [
        {"name": "root"},
        {"name": "arm", "parent": "root", "x": 10, "y": 5, "rotation": 90, "scaleX": 2},
        {"name": "hand", "parent": "arm", "x": 3, "rotation": 30}
      ]
    })");
}

const float kRoot3 = std::sqrt(3.0f);

}  // namespace

TEST(SkeletonTest, WorldTransformsComposeParentFirst) {
    SkeletonFiles files;
    Skeleton skeleton(files.LoadValid(LeverSkeleton()));
    // No update is called before the first checks, so construction must already leave valid world
    // transforms. The reference stays in use through the later pose changes.
    const Bone& hand = *skeleton.FindBone("hand");

    // (3, 0) in the arm: stretched to (6, 0), turned to (0, 6), placed at the arm's (10, 5).
    ExpectNear(hand.WorldPosition(), {10, 11});
    // (0, 4) in the hand: turned 30 degrees, stretched by the parent, turned 90 degrees.
    ExpectNear(hand.LocalToWorld({0, 4}), {10 - 2 * kRoot3, 7});

    // One pass carries a parent's change to its child.
    skeleton.FindBone("arm")->rotation = 0;
    // With the arm unturned, the hand's (3, 0) is only stretched to (6, 0) and placed at (10 + 6,
    // 5) = (16, 5).
    skeleton.UpdateWorldTransform();
    ExpectNear(hand.WorldPosition(), {16, 5});

    skeleton.FindBone("arm")->rotation = 20;
    // The stretch is removed so that the angles simply add, 20 + 30 = 50. With a 2x stretch the
    // hand's x axis would be skewed to about 36 degrees instead.
    skeleton.FindBone("arm")->scaleX = 1;
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(hand.WorldRotation(), 50, 1e-3f);
    EXPECT_NEAR(hand.WorldScaleX(), 1, 1e-5f);
}

TEST(SkeletonTest, PositionAndNegativeScaleMoveAndMirrorTheWholeSkeleton) {
    SkeletonFiles files;
    Skeleton skeleton(files.LoadValid(LeverSkeleton()));
    skeleton.SetPosition(100, 50);
    // The mirror acts about the skeleton's own origin before the move: the arm's x of 10 becomes
    // -10 and then 90, while y goes from 5 to 55. The other expected points are those of the
    // previous test treated the same way.
    skeleton.SetScale(-1, 1);
    skeleton.UpdateWorldTransform();
    ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {90, 55});
    ExpectNear(skeleton.FindBone("hand")->WorldPosition(), {90, 61});
    ExpectNear(skeleton.FindBone("hand")->LocalToWorld({0, 4}), {100 - (10 - 2 * kRoot3), 57});
}

TEST(SkeletonTest, SetupPoseRestoresBonesAndSlots) {
    SkeletonFiles files;
    Skeleton skeleton(files.LoadValid(BaseSkeleton()));
    Bone& arm = *skeleton.FindBone("arm");
    Slot& hand = *skeleton.FindSlot("hand");
    arm.rotation = 75;
    arm.scaleY = 3;
    hand.color = Color(1, 0, 0, 0.5f);
    skeleton.SetAttachment("hand", "open");

    // Resets colour and attachment only; the arm's rotation of 75 must survive until the bones are
    // reset separately.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(hand.color, Color::White());
    EXPECT_EQ(hand.attachment->name, "fist");
    EXPECT_FLOAT_EQ(arm.rotation, 75);

    skeleton.SetBonesToSetupPose();
    EXPECT_FLOAT_EQ(arm.rotation, 10);
    EXPECT_FLOAT_EQ(arm.scaleY, 1);

    arm.x = -4;
    // An empty name clears the slot, so the combined reset below has both a bone and a slot to
    // restore.
    skeleton.SetAttachment("hand", "");
    skeleton.SetToSetupPose();
    EXPECT_FLOAT_EQ(arm.x, 10);
    EXPECT_EQ(hand.attachment->name, "fist");
    // Unknown names give a null pointer, which callers must check before using the result.
    EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
    EXPECT_EQ(skeleton.FindSlot("tail"), nullptr);
}

TEST(SkeletonTest, SkinsAndAttachmentsResolveThroughCurrentThenDefaultSkin) {
    SkeletonFiles files;
    Skeleton skeleton(files.LoadValid(BaseSkeleton()));
    Slot& hand = *skeleton.FindSlot("hand");
    EXPECT_EQ(hand.attachment->image, "images/fist.png");

    // Changing the skin looks up the attachment on show again by name, so the hand moves from the
    // default fist to the gold one without a further call.
    EXPECT_TRUE(skeleton.SetSkin("gold"));
    EXPECT_EQ(hand.attachment->image, "images/fist-gold.png") << "same name, new skin";
    EXPECT_EQ(skeleton.GetAttachment("hand", "open")->image, "images/open.png") << "default skin fallback";

    // A failed change returns false and keeps the current skin.
    EXPECT_FALSE(skeleton.SetSkin("silver"));
    EXPECT_EQ(skeleton.CurrentSkin().Name(), "gold");

    EXPECT_TRUE(skeleton.SetAttachment("hand", "open"));
    EXPECT_EQ(hand.attachment->name, "open");
    // An unknown attachment or slot is refused, and the slot goes on showing what it had.
    EXPECT_FALSE(skeleton.SetAttachment("hand", "claw"));
    EXPECT_FALSE(skeleton.SetAttachment("tail", "open"));
    EXPECT_EQ(hand.attachment->name, "open");
    EXPECT_FALSE(skeleton.SetAttachment("body", "open")) << "attachments belong to their slot";

    // The setup pose names the fist, and that name is resolved through the current skin, so the
    // gold image returns rather than the default one.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(hand.attachment->image, "images/fist-gold.png");

    EXPECT_TRUE(skeleton.SetAttachment("hand", ""));
    EXPECT_EQ(hand.attachment, nullptr);
    // Only occupied slots are looked up again on a skin change. The cleared hand waits for the
    // setup pose to fill it.
    EXPECT_TRUE(skeleton.SetSkin("default"));
    EXPECT_EQ(hand.attachment, nullptr) << "an empty slot stays empty";
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(hand.attachment->image, "images/fist.png");
}

TEST(SkeletonTest, QuadsGiveWorldCornersUvsAndTintInDrawOrder) {
    SkeletonFiles files;
    Json document = BaseSkeleton();
    // Replaces the body with a case where the image's offset, rotation and partial texture area
    // all show in the result. The four uv numbers are left, top, right and bottom.
    document["skins"][0]["attachments"]["body"]["body"] = Json::parse(
        R"({"image": "images/body.png", "width": 40, "height": 80, "x": 5, "rotation": 90, "uv": [0.5, 0, 1, 0.5]})");
    Skeleton skeleton(files.LoadValid(document));
    skeleton.SetPosition(100, 0);
    skeleton.SetColor(Color(1, 1, 1, 0.5f));
    skeleton.FindSlot("hand")->color = Color(0, 1, 0, 1);
    skeleton.UpdateWorldTransform();

    std::vector<SkeletonQuad> quads;
    skeleton.ComputeQuads(quads);
    ASSERT_EQ(quads.size(), 2u);
    const SkeletonQuad& body = quads[0];
    EXPECT_EQ(body.slot, 0);
    EXPECT_EQ(body.attachment->imageFile, files.Folder().Path() / "images/body.png");
    // The 40 x 80 image turned a quarter and moved 5 along the root, which sits at (100, 0).
    ExpectNear(body.positions[0], {145, -20});
    ExpectNear(body.positions[1], {145, 20});
    ExpectNear(body.positions[2], {65, 20});
    ExpectNear(body.positions[3], {65, -20});
    // The corner order is the same, so the bottom left takes the left u of 0.5 and the bottom v of
    // 0.5; v grows downwards while world y grows upwards.
    ExpectNear(body.uvs[0], {0.5f, 0.5f});
    ExpectNear(body.uvs[1], {1, 0.5f});
    ExpectNear(body.uvs[2], {1, 0});
    ExpectNear(body.uvs[3], {0.5f, 0});
    EXPECT_EQ(body.color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(quads[1].slot, 1);
    // Slot and skeleton colours multiply: alpha 1 x 0.5 = 0.5, with the green kept.
    EXPECT_EQ(quads[1].color, Color(0, 1, 0, 0.5f));

    skeleton.SetAttachment("body", "");
    skeleton.FindSlot("hand")->color.a = 0;
    // The same vector is passed again with two quads still in it, so the call must replace the old
    // contents rather than append.
    skeleton.ComputeQuads(quads);
    EXPECT_TRUE(quads.empty()) << "slots showing nothing or fully transparent give no quad";
}

TEST(SkeletonTest, CopiesArePosedIndependently) {
    SkeletonFiles files;
    Skeleton first(files.LoadValid(BaseSkeleton()));
    // A copy must own its bones and slots, since shared ones would let the second skeleton's
    // changes reach the first. Only the immutable data behind both stays the same object, as the
    // address check shows.
    Skeleton second = first;
    second.FindBone("arm")->rotation = 45;
    second.SetSkin("gold");
    EXPECT_FLOAT_EQ(first.FindBone("arm")->rotation, 10);
    EXPECT_EQ(first.FindSlot("hand")->attachment->image, "images/fist.png");
    EXPECT_EQ(&first.Data(), &second.Data());
}
