// The demo character as shipped: its file loads, matches the rig it was cut for, resolves both
// skins, moves as each animation promises, loops without a jump, and draws as the stored pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SdlRenderBackend.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/skeleton/SkeletonDrawer.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempFolder.h"

using namespace tarn;

namespace {

// Has to be defined before the two paths below, which are built from it during the same static
// initialisation.
const std::filesystem::path kSourceDir(TARN_SOURCE_DIR);
const std::filesystem::path kCharacterFile = kSourceDir / "content/art/character/character.skeleton.json";
const std::filesystem::path kGoldenDir = kSourceDir / "tests/fixtures/golden";

// The character is loaded once for the whole suite and shared read-only; tests build their own
// skeletons from it, so a pose set in one test cannot reach another.
class CharacterContentTest : public ::testing::Test {
protected:
    // Load errors are only stored here. SetUp reports them again for each test, so a test run on
    // its own still shows why the content is bad.
    static void SetUpTestSuite() {
        ContentErrors errors;
        data = SkeletonDataLoader::LoadFile(kCharacterFile, errors);
        for (const ContentError& error : errors) loadErrors.push_back(error.ToString());
    }
    static void TearDownTestSuite() { data.reset(); }

    void SetUp() override {
        // These failures are not fatal: if the loader reports errors but still returns data, the
        // test body runs and the test fails anyway. Missing data is fatal and skips the body,
        // which would otherwise dereference null.
        for (const std::string& error : loadErrors) ADD_FAILURE() << error;
        ASSERT_TRUE(data) << kCharacterFile;
    }

    static std::unique_ptr<Skeleton> NewSkeleton(const std::string& skin) {
        auto skeleton = std::make_unique<Skeleton>(data);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(skeleton->SetSkin(skin)) << skin;
        // Runs after the skin is chosen, so that the slots take their setup attachments under that
        // skin. The world transforms come last, ready for At and the drawing code.
        skeleton->SetSlotsToSetupPose();
        skeleton->UpdateWorldTransform();
        return skeleton;
    }

    // Exactly the keyed values at `time`, with no looping: time = duration reads the last keys.
    static void PoseAt(Skeleton& skeleton, const std::string& animation, float time) {
        const Animation* found = data->FindAnimation(animation);
        // A failure here leaves only PoseAt; the calling test carries on with the skeleton as it
        // was.
        ASSERT_TRUE(found) << animation;
        // Callers pose one skeleton many times, so it goes back to setup first; otherwise a bone
        // or slot the animation does not key would keep its state from an earlier call.
        skeleton.SetToSetupPose();
        SkeletonPose pose;
        // The animation works on a captured copy of the setup pose, and the result is written back
        // to the skeleton afterwards.
        skeleton.CapturePose(pose);
        found->Apply(skeleton, pose, time);
        skeleton.RestorePose(pose);
        // At and the drawing code read world positions, which would still describe the previous
        // pose without this.
        skeleton.UpdateWorldTransform();
    }

    // Valid only after UpdateWorldTransform, which NewSkeleton and PoseAt both call last. World y
    // points up.
    static Vector2 At(const Skeleton& skeleton, const char* bone) { return skeleton.FindBone(bone)->WorldPosition(); }

    static std::string Showing(const Skeleton& skeleton, const char* slot) {
        const RegionAttachment* attachment = skeleton.FindSlot(slot)->attachment;
        return attachment ? attachment->name : "";
    }

    // Holds the suite's reference to the loaded character from SetUpTestSuite to
    // TearDownTestSuite; pointing to const keeps tests from altering what they share.
    inline static std::shared_ptr<const SkeletonData> data;
    inline static std::vector<std::string> loadErrors;
};

// The rig's draw order, back to front.
const char* const kDrawOrder[] = {"shin_L",    "shin_R",      "foot_L", "foot_R",    "thigh_L",     "thigh_R",
                                  "torso",     "forearm_L",   "upper_arm_L", "hand_L", "forearm_R", "upper_arm_R",
                                  "hand_R",    "head",        "hair",   "eyes",      "mouth"};

TEST_F(CharacterContentTest, SlotsFollowTheRigsDrawOrder) {
    std::vector<std::string> slots;
    for (const SlotData& slot : data->Slots()) slots.push_back(slot.name);
    EXPECT_EQ(slots, std::vector<std::string>(std::begin(kDrawOrder), std::end(kDrawOrder)));
    // With 17 parts in the draw order, 18 bones are expected.
    EXPECT_EQ(data->Bones().size(), std::size(kDrawOrder) + 1) << "a bone per part plus the root";
}

// The rig's setup table: where each image's top-left corner sits relative to the root, in
// picture coordinates (y down). A wrong pivot, attach point or size moves a corner.
TEST_F(CharacterContentTest, SetupPosePlacesEveryImageWhereTheRigSays) {
    // One table serves both skins, so their images must agree in corner position for each slot,
    // whatever they depict.
    const std::map<std::string, Vector2> topLeft = {
        {"torso", {-74, -156}},      {"head", {-132, -346}},      {"hair", {-124, -396}},
        {"eyes", {-66, -286}},       {"mouth", {-40, -214}},      {"upper_arm_L", {28, -156}},
        {"forearm_L", {32, -74}},    {"hand_L", {18, 4}},         {"upper_arm_R", {-92, -156}},
        {"forearm_R", {-88, -74}},   {"hand_R", {-98, 4}},        {"thigh_L", {-6, -42}},
        {"shin_L", {-1, 33}},        {"foot_L", {-10, 102}},      {"thigh_R", {-62, -42}},
        {"shin_R", {-57, 33}},       {"foot_R", {-94, 102}},
    };
    for (const char* skin : {"skin_a", "skin_b"}) {
        SCOPED_TRACE(skin);
        auto skeleton = NewSkeleton(skin);
        std::vector<SkeletonQuad> quads;
        skeleton->ComputeQuads(quads);
        // Together with the lookup by slot name below, this catches a missing or surplus part;
        // at() throws for a slot the table does not list.
        ASSERT_EQ(quads.size(), topLeft.size());
        for (const SkeletonQuad& quad : quads) {
            const std::string& slot = data->Slots()[quad.slot].name;
            SCOPED_TRACE(slot);
            Vector2 expected = topLeft.at(slot);
            // Corners run bottom-left, bottom-right, top-right, top-left in y-up space.
            EXPECT_NEAR(quad.positions[3].x, expected.x, 1e-3);
            // The sign flips between y-up world space and the table's y-down: the torso's top edge
            // at world y 156 is listed as -156.
            EXPECT_NEAR(-quad.positions[3].y, expected.y, 1e-3);
            // Corners 1 and 3 are diagonal opposites, so this pair alone gives both width and
            // height. That holds only while parts stand unrotated in the setup pose.
            EXPECT_NEAR(quad.positions[1].x - quad.positions[3].x, quad.attachment->width, 1e-3);
            EXPECT_NEAR(quad.positions[3].y - quad.positions[1].y, quad.attachment->height, 1e-3);
        }
    }
}

// Reads the size from the opening svg tag without parsing the document. A file that cannot be
// opened leaves the buffer full of NUL characters, so the search fails and the result is nullopt,
// just as for a tag that does not match.
std::optional<PixelSize> SvgSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Only the first 512 bytes are searched, so both attributes must lie within them. A shorter
    // file just leaves NULs at the end.
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::smatch match;
    // Takes whole numbers only, with height directly after width: "120px" or the reverse order
    // gives no match. The whitespace before width keeps stroke-width from matching.
    static const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"\s+height="(\d+)")re");
    if (!std::regex_search(head, match, size)) return std::nullopt;
    return PixelSize{std::stoi(match[1]), std::stoi(match[2])};
}

TEST_F(CharacterContentTest, EachSkinShowsItsOwnPartsAndEveryAnimatedAttachment) {
    // Attachment names the animations switch to, by slot.
    std::map<int, std::set<std::string>> keyed;
    // Gathers names over all animations; the set drops repeats, so a shape keyed many times is
    // looked up once per skin below.
    for (const Animation& animation : data->Animations())
        for (const SlotAttachmentTimeline& timeline : animation.AttachmentTimelines())
            for (const auto& key : timeline.keys) keyed[timeline.slot].insert(key.value);
    // Exact sets, so a new eye or mouth shape keyed in the content must be added here too.
    EXPECT_EQ(keyed[data->FindSlotIndex("eyes")], (std::set<std::string>{"eyes_closed", "eyes_open"}));
    EXPECT_EQ(keyed[data->FindSlotIndex("mouth")],
              (std::set<std::string>{"mouth_neutral", "mouth_sad", "mouth_smile", "mouth_talk"}));

    // The default skin alone shows skin_a, so a skeleton nobody gave a skin is still whole.
    for (const char* skin : {"skin_a", "skin_b", "default"}) {
        SCOPED_TRACE(skin);
        const std::string folder = std::string(skin) == "default" ? "skin_a" : skin;
        auto skeleton = NewSkeleton(skin);
        for (const Slot& slot : skeleton->Slots()) {
            SCOPED_TRACE(slot.Name());
            ASSERT_NE(slot.attachment, nullptr);
            bool face = slot.Name() == "eyes" || slot.Name() == "mouth";
            std::vector<const RegionAttachment*> shown = {slot.attachment};
            // Slots that no animation switches get an empty set from the map, so just their setup
            // attachment is checked.
            for (const std::string& name : keyed[slot.Index()]) {
                // Looks the name up through the active skin, which proves that switching to it
                // would find an image under this skin and not only under the other.
                const RegionAttachment* attachment = skeleton->GetAttachment(slot.Index(), name);
                ASSERT_NE(attachment, nullptr) << name;
                shown.push_back(attachment);
            }
            for (const RegionAttachment* attachment : shown) {
                // The part before the first slash is the folder: eyes and mouth must come from
                // "common", other parts from the skin's own folder.
                EXPECT_EQ(attachment->image.substr(0, attachment->image.find('/')), face ? "common" : folder)
                    << attachment->image;
                std::optional<PixelSize> size = SvgSize(attachment->imageFile);
                ASSERT_TRUE(size) << attachment->imageFile;
                // The attachment's float size is truncated to whole pixels before being compared
                // with the size written in the SVG.
                EXPECT_EQ(*size, (PixelSize{static_cast<int>(attachment->width), static_cast<int>(attachment->height)}))
                    << attachment->image;
            }
        }
    }
}

// Content plays animations by their position in the file, so the order is part of the contract.
TEST_F(CharacterContentTest, AnimationsComeInTheirPlayingOrderWithSensibleDurations) {
    struct Expected {
        const char* name;
        // Bounds in seconds, both inclusive.
        float shortest, longest;
    };
    const Expected expected[] = {{"idle", 2, 5},  {"walk", 0.5f, 1.5f},  {"talk", 1, 3},    {"happy", 0.8f, 2},
                                 {"sad", 1.5f, 4}, {"dance_1", 1.5f, 4}, {"dance_2", 1.5f, 4}, {"wave", 0.8f, 2}};
    // Fatal, because the loop below indexes the animations by the table's positions.
    ASSERT_EQ(data->Animations().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Animation& animation = data->Animations()[i];
        EXPECT_EQ(animation.Name(), expected[i].name) << "at index " << i;
        EXPECT_GE(animation.Duration(), expected[i].shortest) << animation.Name();
        EXPECT_LE(animation.Duration(), expected[i].longest) << animation.Name();
    }
}

TEST_F(CharacterContentTest, EveryAnimationEndsInThePoseItStartsWith) {
    auto start = NewSkeleton("skin_a"), end = NewSkeleton("skin_a");
    for (const Animation& animation : data->Animations()) {
        SCOPED_TRACE(animation.Name());
        PoseAt(*start, animation.Name(), 0);
        // PoseAt does not wrap, so this reads the last keys. A looping player would fold the
        // duration back to 0 and compare the first pose with itself.
        PoseAt(*end, animation.Name(), animation.Duration());
        for (std::size_t i = 0; i < start->Bones().size(); ++i) {
            const Bone &a = start->Bones()[i], &b = end->Bones()[i];
            SCOPED_TRACE(a.Name());
            EXPECT_NEAR(a.x, b.x, 1e-3);
            EXPECT_NEAR(a.y, b.y, 1e-3);
            // Compared as plain numbers, so a bone that ends a full turn on, at 360 after starting
            // at 0, fails even though it looks the same.
            EXPECT_NEAR(a.rotation, b.rotation, 1e-3);
            EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4);
            EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4);
        }
        for (const Slot& slot : start->Slots()) EXPECT_EQ(Showing(*start, slot.Name().c_str()), Showing(*end, slot.Name().c_str())) << slot.Name();
    }
}

// Samples one loop of an animation at even steps.
std::vector<float> Steps(float duration, int count) {
    std::vector<float> times;
    // The end of the loop is left out because it repeats the start: Steps(2, 40) gives 0, 0.05 and
    // so on up to 1.95.
    for (int i = 0; i < count; ++i) times.push_back(duration * static_cast<float>(i) / count);
    return times;
}

TEST_F(CharacterContentTest, WalkSwingsTheLegsInTurnAndBobsTheBody) {
    auto skeleton = NewSkeleton("skin_a");
    // Read before the first PoseAt, while the skeleton still stands in its setup pose.
    const Vector2 setupL = At(*skeleton, "foot_L"), setupR = At(*skeleton, "foot_R");
    std::vector<float> left, right, height;
    for (float time : Steps(data->FindAnimation("walk")->Duration(), 32)) {
        PoseAt(*skeleton, "walk", time);
        // Measuring from each foot's own setup position removes the stance width, so the sign
        // tells whether a foot is ahead of or behind its rest point.
        left.push_back(At(*skeleton, "foot_L").x - setupL.x);
        right.push_back(At(*skeleton, "foot_R").x - setupR.x);
        height.push_back(At(*skeleton, "root").y);
    }
    // Largest minus smallest sample; both iterators are dereferenced, so the vector must not be
    // empty.
    auto range = [](const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end()); };
    EXPECT_GT(range(left), 60);
    EXPECT_GT(range(right), 60);
    // In turn: one foot is ahead while the other is behind.
    double together = 0;
    // Opposite offsets give negative products: feet at +30 and -30 add -900, while two feet moving
    // together add positive amounts. The sum judges the whole loop, so brief moments on the same
    // side do not fail it.
    for (std::size_t i = 0; i < left.size(); ++i) together += left[i] * right[i];
    EXPECT_LT(together, 0);
    // The body has to bob visibly, by at least 4 units, but by no more than 10.
    EXPECT_GE(range(height), 4);
    EXPECT_LE(range(height), 10);
}

TEST_F(CharacterContentTest, TalkAlternatesTheMouthAndIdleBlinksBriefly) {
    auto skeleton = NewSkeleton("skin_a");
    struct Switching {
        const char* animation;
        const char* slot;
        const char* shape;  // the shape whose spells are timed
        // The least number of separate spells expected in one loop.
        int fewestSpells;
        float shortest, longest;  // seconds a spell lasts
    };
    const Switching cases[] = {{"talk", "mouth", "mouth_talk", 5, 0.08f, 0.3f},
                               {"idle", "eyes", "eyes_closed", 1, 0.08f, 0.16f}};
    for (const Switching& c : cases) {
        SCOPED_TRACE(c.animation);
        // Also the precision of the timing: a start or an end is noticed at the first sample after
        // it, so a measured length can be off by up to one step. The length checks below widen
        // their limits by that much.
        const float step = 0.005f, duration = data->FindAnimation(c.animation)->Duration();
        int spells = 0;
        // Start time of the spell in progress; -1 means the shape is not showing.
        float spellStart = -1;
        // Spells running over the loop's seam join the one at its start, so go round one more.
        for (float time = 0; time < duration * 2; time += step) {
            PoseAt(*skeleton, c.animation, std::fmod(time, duration));
            bool shown = Showing(*skeleton, c.slot) == c.shape;
            if (shown && spellStart < 0) spellStart = time;
            if (!shown && spellStart >= 0) {
                // Counts only spells that begin inside the first round. One already showing at
                // time 0 may have begun before the seam, so its start is unknown, and one from the
                // second round is a repeat. With a loop of 3 s and a spell from 2.9 to 0.1, the
                // piece at time 0 is dropped and the one from 2.9 to 3.1 is timed as 0.2 s.
                if (spellStart > 0 && spellStart < duration) {
                    ++spells;
                    EXPECT_GE(time - spellStart, c.shortest - step) << "spell from " << spellStart;
                    EXPECT_LE(time - spellStart, c.longest + step) << "spell from " << spellStart;
                }
                spellStart = -1;
            }
        }
        EXPECT_GE(spells, c.fewestSpells);
    }
}

// Wrists (hand bone origins) well above the neck, or at the hip beside the shorts.
bool RaisedHand(const Skeleton& s, const char* hand) {
    // The head bone's origin stands for the neck, and the wrist must be more than 50 units above
    // it.
    return s.FindBone(hand)->WorldY() > s.FindBone("head")->WorldY() + 50;
}
bool HandOnHip(const Skeleton& s, const char* hand) {
    const Bone& bone = *s.FindBone(hand);
    // The root's height stands for the hip. The sideways distance is measured from world x 0, not
    // from the root, so it suits a character standing at the origin; the absolute value lets one
    // check serve both hands.
    return std::abs(bone.WorldY() - s.FindBone("root")->WorldY()) < 30 && std::abs(bone.WorldX()) > 40;
}

TEST_F(CharacterContentTest, PosesShowWhatTheirAnimationIsFor) {
    struct Case {
        const char* animation;
        float time;
        // Printed when the check fails, as the predicate itself cannot say what it looked for.
        const char* what;
        std::function<bool(const Skeleton&)> holds;
    };
    // Times are seconds into the animation and name the moment a pose is held, so retiming an
    // animation's keys may mean moving them. L parts lie towards positive x, which is why a raised
    // L hand is tested with x > 60 and spread feet with L minus R.
    const Case cases[] = {
        {"wave", 0.3f, "the L hand is up beside the head",
         [](const Skeleton& s) { return At(s, "hand_L").y > At(s, "head").y + 60 && At(s, "hand_L").x > 60; }},
        {"happy", 0.46f, "in the air with both hands above the neck",
         [](const Skeleton& s) {
             return At(s, "root").y > 40 && At(s, "hand_L").y > At(s, "head").y && At(s, "hand_R").y > At(s, "head").y;
         }},
        {"happy", 0.0f, "smiling", [](const Skeleton& s) { return Showing(s, "mouth") == "mouth_smile"; }},
        {"sad", 1.2f, "head sunk, sad mouth",
         [](const Skeleton& s) { return At(s, "head").y < 140 - 6 && Showing(s, "mouth") == "mouth_sad"; }},
        {"sad", 0.6f, "hands hanging low",
         [](const Skeleton& s) { return At(s, "hand_L").y < 20 && At(s, "hand_R").y < 20; }},
        {"dance_1", 0.0f, "L arm points up, R hand on the hip",
         [](const Skeleton& s) { return RaisedHand(s, "hand_L") && HandOnHip(s, "hand_R"); }},
        {"dance_1", 1.0f, "the other way round",
         [](const Skeleton& s) { return RaisedHand(s, "hand_R") && HandOnHip(s, "hand_L"); }},
        {"dance_2", 0.25f, "jumping jack in the air", [](const Skeleton& s) { return At(s, "root").y > 20; }},
        {"dance_2", 0.5f, "jumping jack landed: feet apart, hands high",
         [](const Skeleton& s) {
             return At(s, "foot_L").x - At(s, "foot_R").x > 100 && RaisedHand(s, "hand_L") && RaisedHand(s, "hand_R");
         }},
    };
    auto skeleton = NewSkeleton("skin_a");
    for (const Case& c : cases) {
        // One skeleton serves all cases, since PoseAt starts from the setup pose each time.
        PoseAt(*skeleton, c.animation, c.time);
        EXPECT_TRUE(c.holds(*skeleton)) << c.animation << " at " << c.time << " s: " << c.what;
    }
}

TEST_F(CharacterContentTest, TheTwoDancesAreLivelyAndDifferent) {
    // Two skeletons, because the last part needs both dances posed at the same moment.
    auto one = NewSkeleton("skin_a"), two = NewSkeleton("skin_a");
    float apart = 0;
    for (const char* dance : {"dance_1", "dance_2"}) {
        SCOPED_TRACE(dance);
        // Starting values far outside any pose, so the first sample replaces them.
        float low = 1e9f, high = -1e9f, armLow = 1e9f, armHigh = -1e9f;
        for (float time : Steps(data->FindAnimation(dance)->Duration(), 40)) {
            PoseAt(*one, dance, time);
            low = std::min(low, At(*one, "root").y);
            high = std::max(high, At(*one, "root").y);
            // The bone's own rotation, not its world angle, so a leaning torso does not count as
            // swinging the arm.
            armLow = std::min(armLow, one->FindBone("upper_arm_L")->rotation);
            armHigh = std::max(armHigh, one->FindBone("upper_arm_L")->rotation);
        }
        EXPECT_GE(high - low, 5) << "bounces";
        EXPECT_GE(armHigh - armLow, 90) << "swings the arms";
    }
    // Both dances are sampled at the same absolute times over a fixed 2 s, whatever their lengths.
    // PoseAt does not loop, so a shorter dance would be asked for times past its end.
    for (float time : Steps(2, 40)) {
        PoseAt(*one, "dance_1", time);
        PoseAt(*two, "dance_2", time);
        for (const char* hand : {"hand_L", "hand_R"})
            apart = std::max(apart, Vector2::Distance(At(*one, hand), At(*two, hand)));
    }
    // The largest gap over either hand at any sample, so one clearly different moment is enough.
    EXPECT_GT(apart, 150);
}

constexpr int kFrameWidth = 540, kFrameHeight = 960;
const Color kBackground{0.91f, 0.93f, 0.96f, 1};
// The x of 270 is half the frame width. The mirror test depends on it: flipping the character
// about its own axis equals mirroring the frame only when that axis is the frame's centre line.
const SkeletonView kView{{270, 640}, 1, false};

// Draws the skeleton as it is posed into a fresh offscreen frame.
std::optional<Image> Render(const Skeleton& skeleton, const SkeletonView& view) {
    // A new backend for each call, so nothing drawn earlier can show in the frame. If it cannot be
    // created the result is nullopt, which callers must check before use.
    auto backend = SdlRenderBackend::CreateOffscreen(kFrameWidth, kFrameHeight);
    if (!backend) return std::nullopt;
    SkeletonDrawer drawer(*backend);
    backend->BeginFrame(kFrameWidth, kFrameHeight, kBackground);
    drawer.Draw(skeleton, view);
    // The frame is ended before it is read back, so the pixels include the drawing above.
    backend->EndFrame();
    return backend->ReadFrame();
}

TEST_F(CharacterContentTest, DrawnCharacterMatchesTheGoldenPictures) {
    struct Case {
        // File name used twice: for the picture written to the temporary folder and for the stored
        // one in the golden folder.
        const char* golden;
        const char* skin;
        const char* animation;  // null for the setup pose
        float time;
    };
    const Case cases[] = {
        {"character_setup_skin_a.png", "skin_a", nullptr, 0},
        {"character_setup_skin_b.png", "skin_b", nullptr, 0},
        {"character_dance_1_0.5s_skin_a.png", "skin_a", "dance_1", 0.5f},
        {"character_walk_0.2s_skin_b.png", "skin_b", "walk", 0.2f},
    };
    // Lives outside the loop, so it exists for as long as the comparisons read the saved pictures.
    tarn::testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        auto skeleton = NewSkeleton(c.skin);
        if (c.animation) {
            // Through an animation state, as the game plays it.
            AnimationState state(data);
            // Fatal, since an animation that did not start would otherwise be judged as a drawing
            // difference.
            ASSERT_TRUE(state.SetAnimation(0, c.animation, true));
            state.Update(c.time);
            state.Apply(*skeleton);
            // The state changes local bone values; the drawn quads would still show the setup pose
            // if the world transforms were not computed again.
            skeleton->UpdateWorldTransform();
        }
        std::optional<Image> frame = Render(*skeleton, kView);
        ASSERT_TRUE(frame);
        std::string actual = (folder / c.golden).string();
        // The frame is written out first because CompareWithGolden works on two file paths.
        ASSERT_TRUE(frame->SavePng(actual));
        test::GoldenResult result = test::CompareWithGolden(actual, (kGoldenDir / c.golden).string());
        EXPECT_TRUE(result.passed) << result.message;
    }
}

TEST_F(CharacterContentTest, FlippedCharacterIsTheMirrorImage) {
    auto skeleton = NewSkeleton("skin_b");
    // A lopsided pose, with just the L hand up beside the head, so that mirroring changes the
    // picture plainly.
    PoseAt(*skeleton, "wave", 0.3f);
    SkeletonView flipped = kView;
    flipped.flipX = true;
    std::optional<Image> plain = Render(*skeleton, kView), mirrored = Render(*skeleton, flipped);
    ASSERT_TRUE(plain && mirrored);
    Image expected(kFrameWidth, kFrameHeight);
    // Builds the expected picture by mirroring pixels: column 0 goes to 539 and column 269 to 270.
    // The width is even, so no column maps to itself.
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) expected.Set(kFrameWidth - 1 - x, y, plain->At(x, y));
    // The software rasteriser samples a mirrored triangle half a pixel apart, so every outline
    // differs a little (about 1.6% of the pixels); an unmirrored or misplaced character differs
    // in whole parts (over 10%).
    test::GoldenTolerance tolerance;
    // Three percent lies between the two shares given above, so outline noise passes and a wrongly
    // placed character does not.
    tolerance.maxMismatchShare = 0.03;
    tolerance.maxMeanDifference = 2;
    test::GoldenResult result = test::CompareImages(*mirrored, expected, tolerance);
    EXPECT_TRUE(result.passed) << result.message;
    // Guards the comparison itself: if flipX had no effect, or the tolerance were too loose to
    // tell the two apart, the flipped frame would match the plain one and fail here.
    EXPECT_FALSE(test::CompareImages(*mirrored, *plain, tolerance).passed);
}

}  // namespace
