/*
 * Checks how Letterbox fits a logical frame into a target of another shape, and how it maps points
 * between the two. Fit yields a scale and an offset, and the point conversions and the bar test
 * all follow from that pair.
 */
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

using namespace tarn;

TEST(LetterboxTest, FitsWithUniformScaleAndCentredBars) {
    struct Case {
        Vector2 logical, target;
        float scale;
        Vector2 offset;
    };
    // The smaller of the two ratios wins. For 1920 by 1200 they are 1.78 and 0.5, so the content
    // is 540 wide and each bar (1920 - 540) / 2 = 690. The tablet's 307.2 is rounded down to 307.
    const Case cases[] = {
        {{1080, 2400}, {1080, 2400}, 1.0f, {0, 0}},
        {{1080, 2400}, {540, 1200}, 0.5f, {0, 0}},
        // A wide desktop window: bars left and right.
        {{1080, 2400}, {1920, 1200}, 0.5f, {690, 0}},
        // A tablet, wider than the phone frame in proportion: bars at the sides.
        {{1080, 2400}, {1536, 2048}, 2048.0f / 2400, {std::floor((1536 - 1080 * (2048.0f / 2400)) / 2), 0}},
        // A taller target: bars top and bottom.
        {{1080, 2400}, {1080, 3000}, 1.0f, {0, 300}},
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.logical, c.target);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.target.x << "x" << c.target.y;
        EXPECT_EQ(box.offset, c.offset) << c.target.x << "x" << c.target.y;
        Rect content = box.ContentRect();
        EXPECT_LE(content.xMax(), c.target.x + 0.01f);
        EXPECT_LE(content.yMax(), c.target.y + 0.01f);
    }
}

TEST(LetterboxTest, MapsWindowPointsBackToLogicalPixels) {
    Letterbox box = Letterbox::Fit({1080, 2400}, {1920, 1200});
    const Vector2 points[] = {{0, 0}, {540, 1200}, {1079, 2399}, {12.5f, 300.25f}};
    for (Vector2 p : points) {
        Vector2 back = box.ToLogical(box.ToTarget(p));
        // The tolerance allows for float rounding on the way there and back.
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    EXPECT_EQ(box.ToLogical({690, 0}), (Vector2{0, 0}));
    EXPECT_TRUE(box.ContainsTarget({960, 600}));
    EXPECT_FALSE(box.ContainsTarget({100, 600})) << "left bar";
    EXPECT_FALSE(box.ContainsTarget({1900, 600})) << "right bar";
}

TEST(LetterboxTest, DegenerateSizesKeepIdentity) {
    // An empty target would otherwise give a scale of 0, which cannot be inverted.
    Letterbox box = Letterbox::Fit({1080, 2400}, {0, 0});
    EXPECT_FLOAT_EQ(box.scale, 1.0f);
    EXPECT_EQ(box.offset, (Vector2{0, 0}));
}
