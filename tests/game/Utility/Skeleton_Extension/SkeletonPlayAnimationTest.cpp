// The skeleton players as content authors them: a skeleton data asset naming a skeleton file, a
// world or UI skeleton on the root, and a player whose timed callbacks note into the journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameContentFixture.h"
#include "Utility/Skeleton_Extension/SkeletonPlayAnimation.h"
#include "Utility/Skeleton_Extension/UISkeletonPlayAnimation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace game_test {
namespace {

// "swing" lasts 2 s and turns the arm from its setup rotation (0) to 90 degrees.
class SkeletonPlayAnimationTest : public GameContentFixture {
protected:
    void SetUp() override {
        // Keeps log output off the console during the test; entries are still collected. The
        // switch is global, so TearDown turns it back on.
        tarn::Log::SetStderrEnabled(false);
        tarn::Log::ClearEntries();
        tarn::testing::WriteFileBytes(folder / "arm.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="40"/>)");
        // Two rotation keys, 0 at 0 s and 90 at 2 s, give 45 degrees per second, so the arm's
        // angle tells how far the animation has played.
        tarn::testing::WriteFileBytes(folder / "arm.skeleton.json", R"({
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 10}],
          "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}],
          "skins": [{"name": "default", "attachments": {"arm": {"arm": {"image": "arm.svg", "width": 10, "height": 40}}}}],
          "animations": [
            {"name": "swing", "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]}}}
          ]})");
        Write("Skeletons/Arm.json", json{{"kind", "asset"}, {"type", "SkeletonDataAsset"},
                                         {"fields", {{"_skeletonJson", "arm.skeleton.json"}}}});
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // Builds one timed record for each fraction of the animation's length. Its note is named after
    // the fraction cut to four characters: 0.5 becomes "0.500000" and then "at 0.50".
    static json Events(const std::vector<float>& percents) {
        json events = json::array();
        for (float percent : percents) {
            events.push_back({{"percent", percent},
                              {"response", json::array({JournalCall("Note", "at " + std::to_string(percent).substr(0, 4))})}});
        }
        return events;
    }

    // Puts the skeleton and its player on the same root and stores root and journal for the
    // helpers below. Returns null when the spawn fails, so tests assert on the result before using
    // it.
    SkeletonPlayAnimation* SpawnWorld(const std::vector<float>& percents, bool paused = false, bool loop = false,
                                      const std::string& animation = "swing") {
        json skeleton = {{"type", "SkeletonAnimation"}, {"fields", {{"_skeletonDataAsset", {{"asset", "Skeletons/Arm"}}}}}};
        json player = {{"type", "SkeletonPlayAnimation"},
                       {"fields",
                        {{"_isPausedAnimation", paused},
                         {"_loopAnimation", loop},
                         {"_nameAnimation", animation},
                         {"_arrSkeletonAnimationEvents", Events(percents)},
                         {"_skeletonAnimation", {{"object", "Root"}, {"component", "SkeletonAnimation"}}}}}};
        root = Spawn(json::array({skeleton, player}));
        journal = root ? root->GetComponent<TestJournal>() : nullptr;
        return root ? root->GetComponent<SkeletonPlayAnimation>() : nullptr;
    }

    // Frames of 1/16 s, which sum without rounding: 1 s is 16 frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(0.0625);
    }

    // Reads the live bone of the world skeleton, so it needs a root made by SpawnWorld.
    float ArmRotation() { return root->GetComponent<tarn::SkeletonAnimation>()->Skeleton()->FindBone("arm")->rotation; }

    // Frame numbers (counted from the play) at which each note was made.
    std::vector<std::pair<std::string, long>> Notes(long playedAtFrame) const {
        std::vector<std::pair<std::string, long>> notes;
        // Relative to the given play, so a note made before it gets a zero or negative number.
        for (const auto& entry : journal->entries) notes.emplace_back(entry.text, entry.frame - playedAtFrame);
        return notes;
    }

    tarn::GameObject* root = nullptr;
    TestJournal* journal = nullptr;
};

using NoteList = std::vector<std::pair<std::string, long>>;

TEST_F(SkeletonPlayAnimationTest, CallbacksFireAtTheirFractionOfTheLengthThenTimingStops) {
    SkeletonPlayAnimation* player = SpawnWorld({0, 0.5f, 1});
    ASSERT_TRUE(player);
    // Taken before OnPlay, so the first frame after the play counts as 1.
    long played = runtime.time().frameCount;
    player->OnPlay();
    EXPECT_TRUE(player->isUpdate());
    EXPECT_FLOAT_EQ(player->animDuration(), 2);
    Frames(40);
    // Fractions of 2 s at 16 frames per second: 0.5 is 1 s or frame 16, and 1 is 2 s or frame 32.
    // Fraction 0 fires on the first frame, not inside OnPlay.
    EXPECT_EQ(Notes(played), (NoteList{{"at 0.00", 1}, {"at 0.50", 16}, {"at 1.00", 32}}));
    // Timing ends after the last record, though frames go on to 40.
    EXPECT_FALSE(player->isUpdate());
    EXPECT_NEAR(ArmRotation(), 90, 1e-3);
}

TEST_F(SkeletonPlayAnimationTest, ALoopingAnimationFiresOncePerPlay) {
    SkeletonPlayAnimation* player = SpawnWorld({0.5f}, false, true);
    ASSERT_TRUE(player);
    long played = runtime.time().frameCount;
    player->OnPlay();
    // 80 frames are 5 s, two and a half rounds, yet the record fires in the first round alone.
    Frames(80);
    EXPECT_EQ(Notes(played), (NoteList{{"at 0.50", 16}}));
    EXPECT_TRUE(player->trackEntry()->Loop());
    long replayed = runtime.time().frameCount;
    // A new play arms the record again, and it fires 16 frames later as before.
    player->OnPlay();
    Frames(17);
    ASSERT_EQ(journal->entries.size(), 2u);
    EXPECT_EQ(journal->entries[1].frame - replayed, 16);
}

TEST_F(SkeletonPlayAnimationTest, APausedPlayHoldsTheSetupPoseUntilResumed) {
    SkeletonPlayAnimation* player = SpawnWorld({0, 0.5f}, true);
    ASSERT_TRUE(player);
    player->OnPlay();
    // 32 frames would cover the whole animation if it were running.
    Frames(32);
    EXPECT_TRUE(journal->entries.empty());
    EXPECT_FALSE(player->isUpdate());
    EXPECT_FLOAT_EQ(ArmRotation(), 0);
    EXPECT_FLOAT_EQ(player->trackEntry()->TrackTime(), 0);

    long resumed = runtime.time().frameCount;
    // Timing starts here, so the notes are counted from the resume and not from the paused play.
    player->OnResumeAnimation();
    Frames(16);
    EXPECT_EQ(Notes(resumed), (NoteList{{"at 0.00", 1}, {"at 0.50", 16}}));
    // The animation plays from its start at the resume: 1 s in, the arm is halfway.
    EXPECT_NEAR(ArmRotation(), 45, 0.5);
}

TEST_F(SkeletonPlayAnimationTest, PlayingAgainDuringTimingRearmsEveryRecord) {
    SkeletonPlayAnimation* player = SpawnWorld({0, 0.5f});
    ASSERT_TRUE(player);
    player->OnPlay();
    // Half a second: enough for the record at 0, too short for the one at 1 s.
    Frames(8);
    long replayed = runtime.time().frameCount;
    player->OnPlay();
    // The flag is cleared within OnPlay itself, before any frame runs.
    EXPECT_FALSE(player->events()[0].isEventTrigger);
    Frames(16);
    // The first note came on frame 1 of the old play, 8 frames before the new one started: 1 - 8 =
    // -7. The halfway record counts from the new play, so it fires at 16 and not at 8.
    EXPECT_EQ(Notes(replayed), (NoteList{{"at 0.00", -7}, {"at 0.00", 1}, {"at 0.50", 16}}));
}

TEST_F(SkeletonPlayAnimationTest, AnUnknownAnimationIsReportedAndTheRecordsAreRearmed) {
    SkeletonPlayAnimation* player = SpawnWorld({0.5f}, false, false, "fly");
    ASSERT_TRUE(player);
    // Set by hand to show that OnPlay clears the flag even when the animation cannot be found.
    player->events()[0].isEventTrigger = true;
    EXPECT_NO_THROW(player->OnPlay());
    EXPECT_FALSE(player->isUpdate());
    EXPECT_FALSE(player->events()[0].isEventTrigger);
    // With no animation there is no length to work from, and the record's duration stays 0.
    EXPECT_FLOAT_EQ(player->events()[0].animDuration, 0);
    Frames(10);
    EXPECT_TRUE(journal->entries.empty());
}

TEST_F(SkeletonPlayAnimationTest, ALargeFrameFiresEverythingDueInArrayOrder) {
    SkeletonPlayAnimation* player = SpawnWorld({1, 0.5f, 0});
    ASSERT_TRUE(player);
    player->OnPlay();
    // A single frame of 5 s passes the end of the 2 s animation, so all three records are due
    // together.
    runtime.Step(5);
    // They run in the order they were authored, not by their time.
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"at 1.00", "at 0.50", "at 0.00"}));
    EXPECT_FALSE(player->isUpdate());
}

TEST_F(SkeletonPlayAnimationTest, TheUiPlayerTimesItsCallbacksAndClearsTheTracks) {
    json graphic = {{"type", "SkeletonGraphic"}, {"fields", {{"_skeletonDataAsset", {{"asset", "Skeletons/Arm"}}}}}};
    json events = Events({0.5f});
    events[0]["description"] = "halfway";
    json player = {{"type", "UISkeletonPlayAnimation"},
                   {"fields",
                    {{"_nameAnimation", "swing"},
                     {"_arrSkeletonAnimationEvents", events},
                     {"_skeletonAnimation", {{"object", "Root"}, {"component", "SkeletonGraphic"}}}}}};
    root = Spawn(json::array({graphic, player}));
    ASSERT_TRUE(root);
    journal = root->GetComponent<TestJournal>();
    auto* ui = root->GetComponent<UISkeletonPlayAnimation>();
    auto* skeleton = root->GetComponent<tarn::SkeletonGraphic>();
    long played = runtime.time().frameCount;
    ui->OnPlay();
    ASSERT_TRUE(skeleton->AnimationState()->GetCurrent(0));
    Frames(8);
    // Called at 0.5 s, before the halfway record is due at 1 s.
    ui->ClearTracks();
    EXPECT_FALSE(skeleton->AnimationState()->GetCurrent(0)) << "nothing plays after ClearTracks";
    // 8 + 10 = 18 frames in all, past the record's frame 16.
    Frames(10);
    EXPECT_EQ(Notes(played), (NoteList{{"at 0.50", 16}})) << "clearing the tracks does not stop the timing";

    tarn::Log::ClearEntries();
    // This player has no skeleton reference, so OnPlay must return without throwing or starting
    // the timing.
    json broken = {{"type", "UISkeletonPlayAnimation"}, {"fields", {{"_nameAnimation", "swing"}}}};
    auto* lonely = Spawn(json::array({broken}))->GetComponent<UISkeletonPlayAnimation>();
    EXPECT_NO_THROW(lonely->OnPlay());
    EXPECT_FALSE(lonely->isUpdate());
}

}  // namespace
}  // namespace game_test
