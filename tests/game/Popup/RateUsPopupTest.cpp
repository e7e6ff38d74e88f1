/*
 * Checks how the rate popup turns the pointer position into a star rating. The fixture builds five
 * star images, a rate button and a main camera, and parks the pointer at a known spot. Tests then
 * move the stars around that spot instead of moving the pointer, step one frame, and read the
 * stored selection, the star colours and the button state. The selection is a zero-based star
 * index, with -1 for no rating.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/RateUs/RateUsPopup.h"
#include "Utility/DataAsset/Variable/IntVariableSO.h"
#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiImage.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;

namespace {

// Also the child index of the rate button, which is added right after the stars.
constexpr int kStars = 5;

class RateUsPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.Write("StarCount", Asset("IntVariableSO"));
        json camera = Node("Camera", {Component("Camera")});
        camera["tag"] = "MainCamera";
        session.Write("Camera", Template(camera));
        json children = json::array();
        json stars = json::array();
        // The child order matters: Star(i) and RateButton() look their objects up by index, 0 to 4
        // for the stars and 5 for the button.
        for (int i = 0; i < kStars; ++i) {
            json star = Node("Star" + std::to_string(i), {Component("Image")});
            star["transform"] = {{"type", "RectTransform"}};
            children.push_back(star);
            stars.push_back(ComponentRef("Rate/Star" + std::to_string(i), "Image"));
        }
        json button = Node("RateButton", {Component("Button")});
        button["transform"] = {{"type", "RectTransform"}};
        children.push_back(button);
        json root = Node("Rate",
                         {Component("RateUsPopup", {{"popupId", "rate"},
                                                    {"_buttonRate", ComponentRef("Rate/RateButton", "Button")},
                                                    {"_countStarRate", AssetRef("StarCount")},
                                                    {"_arrStarLight", stars}})},
                         children);
        root["transform"] = {{"type", "RectTransform"}};
        // Left inactive so that a test can set the stored selection before the popup is first
        // enabled.
        root["active"] = false;
        session.Write("Rate", Template(root));
        ASSERT_NE(session.Instantiate("Camera"), nullptr) << session.Errors();
        rate = session.Instantiate("Rate");
        ASSERT_NE(rate, nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        count = session.Asset<IntVariableSO>("StarCount");
        // The move is only queued here. The step below lets the input system take it in, so
        // PlaceStars can read the pointer position.
        tarn::Input::Of(session.runtime()).QueuePointerMove({120, 340});
        session.runtime().Step(1 / 60.0);
    }

    // Places star i at offsets[i] from the world point under the pointer (z kept apart: it must
    // not count).
    void PlaceStars(const std::vector<tarn::Vector3>& offsets) {
        tarn::Camera* camera = tarn::Camera::main(session.runtime());
        ASSERT_NE(camera, nullptr);
        tarn::Vector2 screen = tarn::Input::Of(session.runtime()).pointerPosition();
        tarn::Vector3 under = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        // Each star reads its own entry, so `offsets` needs at least kStars of them.
        for (int i = 0; i < kStars; ++i) {
            Star(i).transform().SetPosition({under.x + offsets[i].x, under.y + offsets[i].y, offsets[i].z});
        }
    }

    tarn::UiImage& Star(int i) const { return *rate->children()[i]->GetComponent<tarn::UiImage>(); }
    tarn::Button& RateButton() const { return *rate->children()[kStars]->GetComponent<tarn::Button>(); }

    // Which star highlights are lit, as '*' and '.'.
    std::string Lit() const {
        std::string lit;
        for (int i = 0; i < kStars; ++i) {
            const tarn::Color color = Star(i).color();
            // Lit is opaque white and unlit is fully transparent white. Another colour, such as a
            // half-finished fade, gives '?' and fails the comparison.
            lit += color == tarn::Color(1, 1, 1, 1) ? '*' : color == tarn::Color(1, 1, 1, 0) ? '.' : '?';
        }
        return lit;
    }

    ContentSession session;
    tarn::GameObject* rate = nullptr;
    IntVariableSO* count = nullptr;
};

// `stored` is the selection before the popup opens, `selected` the one after a frame. Both are
// indexes, so a selection of 3 lights four stars.
struct StarCase {
    const char* name;
    int stored;
    std::vector<tarn::Vector3> offsets;
    int selected;
    std::string lit;
    bool rateEnabled;
};

class RateStarsTest : public RateUsPopupTest, public ::testing::WithParamInterface<StarCase> {};

// The closest of these stars are 5 units from the pointer, which is out of reach, so the stored
// selection stands.
const std::vector<tarn::Vector3> kFar{{-20, 0, 0}, {-10, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, -6, 0}};

// The stored value goes in before activation and the stars are placed before the step, so a single
// frame sees both.
TEST_P(RateStarsTest, TheNearestStarInReachAndEveryStarBeforeItLightUp) {
    const StarCase& c = GetParam();
    count->OnSetValue(c.stored);
    rate->SetActive(true);
    PlaceStars(c.offsets);
    session.runtime().Step(1 / 60.0);
    EXPECT_EQ(count->ValueCondition(), c.selected);
    EXPECT_EQ(Lit(), c.lit);
    EXPECT_EQ(RateButton().interactable(), c.rateEnabled);
}

// A star exactly 3 units away is taken, while 5 units is too far. In the first case stars 2, 3 and
// 4 lie 4, 1 and 2 units away, so star 3 wins. In the tie, stars 1 and 2 are both 2 units away and
// the earlier one wins. A stored 9 is cut to 4, the last index. The button needs a selection of at
// least 1, that is two stars.
INSTANTIATE_TEST_SUITE_P(
    FiveStars, RateStarsTest,
    ::testing::Values(
        StarCase{"NearestWithinReachWins", 0, {{-9, 0, 0}, {-6, 0, 0}, {4, 0, 0}, {1, 0, 0}, {0, 2, 0}}, 3, "****.", true},
        StarCase{"OutOfReachKeepsTheSelection", 2, kFar, 2, "***..", true},
        StarCase{"AStoredSelectionPastTheLastStarIsCut", 9, kFar, 4, "*****", true},
        StarCase{"OneStarLeavesTheButtonOff", 0, kFar, 0, "*....", false},
        StarCase{"NoRatingYetLightsNothing", -1, kFar, -1, ".....", false},
        StarCase{"EqualDistancesKeepTheEarlierStar", 4, {{-9, 0, 0}, {2, 0, 0}, {0, 2, 0}, {8, 0, 0}, {0, 9, 0}}, 1, "**...", true},
        StarCase{"TheThresholdItselfIsInReach", 0, {{-9, 0, 0}, {-6, 0, 0}, {3, 0, 0}, {9, 0, 0}, {0, 9, 0}}, 2, "***..", true},
        StarCase{"DepthDoesNotCount", 0, {{-9, 0, 0}, {-6, 0, 0}, {0.5f, 0, 40}, {9, 0, 0}, {0, 9, 0}}, 2, "***..", true},
        StarCase{"TheDiagonalCounts", 0, {{2.2f, 2.2f, 0}, {-6, 0, 0}, {8, 0, 0}, {9, 0, 0}, {0, 9, 0}}, 0, "*....", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Star 3 is chosen, then the popup is closed and reopened. The lights and the button are reset at
// once, but the stored 3 remains. With the stars moved out of reach, the next frame can only get
// "****." from that stored value.
TEST_F(RateUsPopupTest, ReopeningClearsTheStarsUntilTheNextFrameLightsTheStoredSelection) {
    rate->SetActive(true);
    PlaceStars({{-9, 0, 0}, {-6, 0, 0}, {4, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    session.runtime().Step(1 / 60.0);
    ASSERT_EQ(Lit(), "****.");
    rate->SetActive(false);
    rate->SetActive(true);
    EXPECT_EQ(Lit(), ".....");
    EXPECT_FALSE(RateButton().interactable());
    PlaceStars(kFar);
    session.runtime().Step(1 / 60.0);
    EXPECT_EQ(Lit(), "****.");
    EXPECT_TRUE(RateButton().interactable());
}

}  // namespace
