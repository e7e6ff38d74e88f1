/*
 * Plays small hand-written animations on a skeleton through AnimationState and compares bone
 * values, attachments and callback logs with sums done by hand. Update moves time on, starts
 * queued entries and ends finished mixes; Apply then writes the resulting pose to the skeleton,
 * and Step does both in that order. Some tests call the two apart, because whether an entry has
 * ever been applied decides how it is replaced. Entries are held through TrackEntryHandle, which
 * reads null once its entry has ended.
 */
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace tarn;
using tarn::testing::BaseSkeleton;
using tarn::testing::Json;
using tarn::testing::SkeletonFiles;

namespace {

// Setup pose: arm rotation 10, hand at x 20 with scale (2, 1), hand slot showing "fist".
//   up     arm +40, hand scale x1.5 (only "up" scales), 1 s
//   down   arm -20, hand moved +8 in x (only "down" moves it), 1 s
//   wave   arm 0 -> +100 over 1 s, events "tick" at 0.25 and "tock" at 0.75
//   blink  hand shows "open", 1 s
//   left / right   arm +170 / -170
Json Document() {
    Json document = BaseSkeleton();
    // Values are relative to the setup pose: rotation and translation are added and scale is
    // multiplied, so "up" gives 10 + 40 = 50 degrees and 2 x 1.5 = 3. Two equal keys at 0 and 1
    // hold a constant pose and still give the animation a length of one second.
    document["animations"] = Json::parse(R"([
      {"name": "up", "bones": {
        "arm": {"rotate": [{"time": 0, "value": 40}, {"time": 1, "value": 40}]},
        "hand": {"scale": [{"time": 0, "value": [1.5, 1.5]}, {"time": 1, "value": [1.5, 1.5]}]}}},
      {"name": "down", "bones": {
        "arm": {"rotate": [{"time": 0, "value": -20}, {"time": 1, "value": -20}]},
        "hand": {"translate": [{"time": 0, "value": [8, 0]}, {"time": 1, "value": [8, 0]}]}}},
      {"name": "wave", "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}},
       "events": [{"name": "tick", "time": 0.25}, {"name": "tock", "time": 0.75}]},
      {"name": "blink", "slots": {"hand": {"attachment": [{"time": 0, "value": "open"}, {"time": 1, "value": "open"}]}}},
      {"name": "left", "bones": {"arm": {"rotate": [{"time": 0, "value": 170}]}}},
      {"name": "right", "bones": {"arm": {"rotate": [{"time": 0, "value": -170}]}}}
    ])");
    return document;
}

class AnimationStateTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the files come first, then the skeleton
    // loaded from them, then the state on the skeleton's shared data. Reordering the fields would
    // break this.
    AnimationStateTest() : skeleton(files.LoadValid(Document())), state(skeleton.SharedData()) {}

    // Apply must follow Update, or the skeleton would show the time before the step.
    void Step(float delta) {
        state.Update(delta);
        state.Apply(skeleton);
    }
    // The local rotation, setup value included: 10 when nothing plays.
    float Arm() const { return skeleton.FindBone("arm")->rotation; }
    const Bone& Hand() const { return *skeleton.FindBone("hand"); }
    // An empty slot gives an empty string, so a comparison with a name fails instead of
    // dereferencing null.
    std::string HandAttachment() const {
        const RegionAttachment* attachment = skeleton.FindSlot("hand")->attachment;
        return attachment ? attachment->name : "";
    }
    // An idle track gives an empty string, whereas a track on the empty animation gives "<empty>".
    std::string CurrentName(int track = 0) const {
        TrackEntryHandle current = state.GetCurrent(track);
        return current ? current->GetAnimation().Name() : "";
    }
    // Records every callback of an entry as "<kind> <animation>" (events: "event <name>").
    void Record(TrackEntryHandle entry) {
        // The name is copied into the callbacks, since they run long after this call. Recording
        // after SetAnimation still catches the start, which is not reported before SetAnimation
        // returns.
        std::string name = entry->GetAnimation().Name();
        entry->onStart = [this, name](TrackEntry&) { log.push_back("start " + name); };
        entry->onComplete = [this, name](TrackEntry&) { log.push_back("complete " + name); };
        entry->onEnd = [this, name](TrackEntry&) { log.push_back("end " + name); };
        entry->onEvent = [this](TrackEntry&, const AnimationEvent& e) { log.push_back("event " + e.name); };
    }

    SkeletonFiles files;
    Skeleton skeleton;
    AnimationState state;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(AnimationStateTest, SetAnimationPlaysItAndUnknownNamesChangeNothing) {
    TrackEntryHandle up = state.SetAnimation(0, "up", false);
    ASSERT_TRUE(up);
    EXPECT_EQ(state.GetCurrent(0), up);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Arm(), 50);
    EXPECT_FLOAT_EQ(Hand().scaleX, 3);

    // Older messages are dropped so that the search below can match just what this call logged.
    Log::ClearEntries();
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(Log::Contains("no animation 'dance'"));
    EXPECT_EQ(state.AddAnimation(0, "dance", true, 0), nullptr);
    // Valid tracks run from 0 to kMaxTracks - 1. A refused call returns null and leaves the
    // current entry playing.
    EXPECT_EQ(state.SetAnimation(-1, "up", true), nullptr);
    EXPECT_EQ(state.SetAnimation(AnimationState::kMaxTracks, "up", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0), up);
    EXPECT_EQ(state.GetCurrent(5), nullptr);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Arm(), 50);
}

TEST_F(AnimationStateTest, MixesHalfwayBetweenTwoAnimations) {
    state.SetAnimation(0, "up", false);
    // "up" has to be applied once before it is replaced; an entry no skeleton has seen would end
    // at once and leave nothing to mix from.
    Step(0.1f);
    TrackEntryHandle down = state.SetAnimation(0, "down", false);
    down->SetMixDuration(1);
    Step(0.5f);
    // Half of each: 10 + 0.5 x 40 - 0.5 x 20 = 20.
    EXPECT_NEAR(Arm(), 10 + (40 - 20) / 2.0f, 1e-4f);
    EXPECT_NEAR(Hand().x, 20 + 8 / 2.0f, 1e-4f) << "keyed by the new one only: fades in from setup";
    EXPECT_NEAR(Hand().scaleX, (3 + 2) / 2.0f, 1e-4f) << "keyed by the old one only: fades out to setup";
    Step(0.5f);
    EXPECT_NEAR(Arm(), -10, 1e-4f);
    EXPECT_NEAR(Hand().x, 28, 1e-4f);
    EXPECT_NEAR(Hand().scaleX, 2, 1e-4f);
}

TEST_F(AnimationStateTest, DefaultMixAppliesToNewEntries) {
    // Set before the entries are made, because an entry takes the default when it is created. The
    // duration passed to SetEmptyAnimation below overrides it.
    state.SetDefaultMix(0.4f);
    state.SetAnimation(0, "up", false);
    Step(0.1f);
    EXPECT_FLOAT_EQ(state.SetAnimation(0, "down", false)->MixDuration(), 0.4f);
    Step(0.2f);
    EXPECT_NEAR(Arm(), 10 + (40 - 20) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(state.SetEmptyAnimation(0, 0.1f)->MixDuration(), 0.1f);
}

TEST_F(AnimationStateTest, RotationsMixTheShortWayRound) {
    state.SetAnimation(0, "left", false);
    Step(0.1f);
    state.SetAnimation(0, "right", false)->SetMixDuration(1);
    Step(0.5f);
    // 180 to -160 is 20 degrees the short way; halfway is 190, the same as -170.
    EXPECT_NEAR(Repeat(Arm(), 360), 190, 1e-3f);
}

TEST_F(AnimationStateTest, AttachmentsSwitchWhenTheMixStarts) {
    state.SetAnimation(0, "blink", false);
    Step(0.1f);
    EXPECT_EQ(HandAttachment(), "open");
    state.SetAnimation(0, "up", false)->SetMixDuration(1);
    Step(0.1f);
    // One tenth into the mix the slot has already changed, while the arm is still between 10 and
    // 50: an attachment cannot be blended, a rotation can.
    EXPECT_EQ(HandAttachment(), "fist") << "the slot only the old entry keyed is back to setup";
    EXPECT_GT(Arm(), 10);
    EXPECT_LT(Arm(), 50);
}

TEST_F(AnimationStateTest, SetReplacesWhileAddQueuesAfterTheCurrentEntry) {
    Record(state.SetAnimation(0, "up", false));
    TrackEntryHandle down = state.AddAnimation(0, "down", false, 0);
    Record(down);
    EXPECT_EQ(CurrentName(), "up");
    Step(0.9f);
    EXPECT_EQ(CurrentName(), "up");
    // The total is now 1.1 seconds. "down" took over at 1.0 and keeps the 0.1 left over, so its
    // track time does not start from 0.
    Step(0.2f);
    EXPECT_EQ(CurrentName(), "down");
    EXPECT_NEAR(down->TrackTime(), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(Arm(), -10);
    // A replaced entry ends with the update after the switch, even with no mix time, so this step
    // is needed before "end up" appears.
    Step(0.1f);
    EXPECT_EQ(log, (Lines{"start up", "complete up", "start down", "end up"}));

    TrackEntryHandle queued = state.AddAnimation(0, "wave", false, 0);
    Record(queued);
    log.clear();
    // "wave" never became current, so it reports an end without a start. "down" was not recorded
    // and does not appear in the log.
    state.SetAnimation(0, "up", false);
    EXPECT_EQ(queued, nullptr) << "set drops the queue";
    EXPECT_EQ(log, (Lines{"end wave"}));
    Step(3);
    EXPECT_EQ(CurrentName(), "up");
}

struct QueueCase {
    const char* name;
    // A looping first entry has no final end, so its end is taken as the close of the loop in
    // progress.
    bool firstLoops;
    float playedBefore;  // seconds the first entry has played when the second is queued
    // Above 0 it counts from the start of the previous entry. At 0 or below it counts from that
    // entry's end, less the mix duration, so that the mix finishes as the entry does.
    float delay;
    float defaultMix;
    float expectedStart;  // seconds after queueing at which the second entry takes over
};

// Found by googletest through the argument's type, so a failing case prints its name instead of
// its raw bytes.
void PrintTo(const QueueCase& c, std::ostream* out) {
    *out << c.name;
}

class AnimationStateQueueTest : public AnimationStateTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(AnimationStateQueueTest, QueuedEntryStartsPerTheDelayRule) {
    const QueueCase& c = GetParam();
    state.SetDefaultMix(c.defaultMix);
    state.SetAnimation(0, "wave", c.firstLoops);
    // With nothing played the second entry is queued before the first has had any update, which
    // must work as well.
    if (c.playedBefore > 0)
        Step(c.playedBefore);
    TrackEntryHandle next = state.AddAnimation(0, "up", false, c.delay);
    // Stops 0.05 seconds before the switch; the next step of 0.1 ends 0.05 after it, so a switch
    // at the wrong moment fails on one side, and the remainder must show as track time.
    Step(c.expectedStart - 0.05f);
    EXPECT_EQ(CurrentName(), "wave");
    Step(0.1f);
    EXPECT_EQ(CurrentName(), "up");
    EXPECT_NEAR(next->TrackTime(), 0.05f, 1e-4f);
}

// Worked through: 0.5 - 0.1 = 0.4; 1 - 0.25 = 0.75; 1 - 0.3 = 0.7; the loop at 1.5 closes at 2, so
// 0.5; and 1 - 0.25 of mixing = 0.75. The names become test names, for which googletest accepts
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Delays, AnimationStateQueueTest,
    ::testing::Values(QueueCase{"PositiveDelayCountsFromThePreviousStart", false, 0.1f, 0.5f, 0, 0.4f},
                      QueueCase{"ZeroDelayWaitsForTheEnd", false, 0.25f, 0, 0, 0.75f},
                      QueueCase{"NegativeDelayStartsBeforeTheEnd", false, 0, -0.3f, 0, 0.7f},
                      QueueCase{"ZeroDelayWaitsForTheLoopInProgress", true, 1.5f, 0, 0, 0.5f},
                      QueueCase{"MixEndsWhenThePreviousEnds", false, 0, 0, 0.25f, 0.75f}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationStateTest, AddOnAnEmptyTrackWaitsOutItsDelay) {
    TrackEntryHandle up = state.AddAnimation(1, "up", false, 0.5f);
    // The entry is current at once although its delay still runs; until that is over Apply returns
    // false and leaves the pose alone. After 0.7 seconds in all, 0.2 have been played.
    EXPECT_EQ(state.GetCurrent(1), up);
    state.Update(0.3f);
    EXPECT_FALSE(state.Apply(skeleton));
    EXPECT_FLOAT_EQ(Arm(), 10);
    state.Update(0.4f);
    EXPECT_TRUE(state.Apply(skeleton));
    EXPECT_NEAR(up->TrackTime(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(Arm(), 50);
}

TEST_F(AnimationStateTest, EmptyAnimationsMixBackToTheSetupPose) {
    TrackEntryHandle up = state.SetAnimation(0, "up", false);
    Record(up);
    Step(0.2f);
    state.SetEmptyAnimations(0.5f);
    EXPECT_TRUE(state.GetCurrent(0)->IsEmptyAnimation());
    // Halfway through the mix the arm is between 50 and 10, and the scale between 3 and 2.
    Step(0.25f);
    EXPECT_NEAR(Arm(), 30, 1e-4f);
    EXPECT_NEAR(Hand().scaleX, 2.5f, 1e-4f);
    Step(0.25f);
    EXPECT_NEAR(Arm(), 10, 1e-4f);
    EXPECT_NEAR(Hand().scaleX, 2, 1e-4f);
    EXPECT_EQ(up, nullptr);
    EXPECT_EQ(log.back(), "end up");
    EXPECT_EQ(CurrentName(), "<empty>");
}

TEST_F(AnimationStateTest, EmptyAnimationWithoutMixReturnsToSetupAtOnce) {
    state.SetAnimation(0, "up", false);
    // A second track is used so that an attachment is put back as well as rotation and scale.
    state.SetAnimation(1, "blink", false);
    Step(0.2f);
    state.SetEmptyAnimation(0, 0);
    state.SetEmptyAnimation(1, 0);
    // An update that ends the mix before any apply sees it still puts the properties back.
    state.Update(0.1f);
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(Arm(), 10);
    EXPECT_FLOAT_EQ(Hand().scaleX, 2);
    EXPECT_EQ(HandAttachment(), "fist");
}

TEST_F(AnimationStateTest, ClearTracksEndsEveryEntryAndLeavesThePose) {
    TrackEntryHandle up = state.SetAnimation(0, "up", false);
    TrackEntryHandle queued = state.AddAnimation(0, "down", false, 0);
    TrackEntryHandle wave = state.SetAnimation(1, "wave", true);
    Record(up);
    Record(queued);
    Step(0.2f);
    float posed = Arm();

    // Ends the one track; the entry on track 0 lives on.
    state.ClearTrack(1);
    EXPECT_EQ(wave, nullptr);
    EXPECT_TRUE(up);

    state.ClearTracks();
    EXPECT_EQ(up, nullptr);
    EXPECT_EQ(queued, nullptr);
    // The current entry ends before the queued one, which never started. "wave" has no callbacks
    // here, so its end leaves no line.
    EXPECT_EQ(log, (Lines{"start up", "end up", "end down"}));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    state.Update(0.1f);
    EXPECT_FALSE(state.Apply(skeleton));
    // Clearing does not restore the setup pose; the arm stays where the last Apply put it.
    EXPECT_FLOAT_EQ(Arm(), posed);

    // Clearing and then mixing every track out, as the UI player does, leaves nothing playing.
    state.ClearTracks();
    // An idle track gets no empty entry, so there is still nothing current afterwards.
    state.SetEmptyAnimations(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, TrackTimeCanBeSetAndSkipsEventsOnTheWay) {
    TrackEntryHandle wave = state.SetAnimation(0, "wave", false);
    Record(wave);
    // The jump to 0.5 passes "tick" at 0.25 without reporting it. The step to 0.8 then crosses
    // "tock" at 0.75 in the ordinary way.
    wave->SetTrackTime(0.3f + 0.2f);
    state.Apply(skeleton);
    EXPECT_NEAR(Arm(), 60, 1e-4f);
    Step(0.3f);
    EXPECT_EQ(log, (Lines{"start wave", "event tock"}));
    EXPECT_NEAR(Arm(), 90, 1e-3f);

    TrackEntryHandle looping = state.SetAnimation(0, "wave", true);
    // Track time goes on counting across loops, while animation time is the remainder: 2.25 in a
    // one-second loop is 0.25, so the arm is at 10 + 25 = 35.
    looping->SetTrackTime(2.25f);
    EXPECT_NEAR(looping->AnimationTime(), 0.25f, 1e-5f);
    state.Apply(skeleton);
    EXPECT_NEAR(Arm(), 35, 1e-3f);
}

TEST_F(AnimationStateTest, LoopsWrapAndCompleteFiresAtEveryLoopEnd) {
    TrackEntryHandle wave = state.SetAnimation(0, "wave", true);
    Record(wave);
    for (int i = 0; i < 5; ++i)
        Step(0.5f);
    // Two and a half seconds hold two loop ends, three ticks and two tocks, reported in order of
    // time.
    EXPECT_EQ(log, (Lines{"start wave", "event tick", "event tock", "complete wave", "event tick",
                          "event tock", "complete wave", "event tick"}));
    EXPECT_NEAR(wave->AnimationTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(Arm(), 60, 1e-3f);

    log.clear();
    // One update from 2.5 to 5.5 crosses the loop ends at 3, 4 and 5 and the ticks at 3.25, 4.25
    // and 5.25. A long frame must report each of them and not just the last.
    state.Update(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete wave"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event tick"), 3);
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    TrackEntryHandle wave = state.SetAnimation(0, "wave", false);
    Record(wave);
    Step(0.6f);
    EXPECT_FALSE(wave->IsComplete());
    Step(0.6f);
    // Far past the end the entry stays current, reports no second completion and holds the last
    // key, 10 + 100.
    Step(5);
    EXPECT_TRUE(wave->IsComplete());
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete wave"), 1);
    EXPECT_EQ(CurrentName(), "wave");
    EXPECT_NEAR(Arm(), 110, 1e-3f);
}

TEST_F(AnimationStateTest, TimeScalesFreezeAndSpeedUpPlayback) {
    TrackEntryHandle wave = state.SetAnimation(0, "wave", false);
    wave->SetTimeScale(0);
    // A full second passes, but at scale 0 the entry stays at its first key.
    Step(1);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0);
    EXPECT_FLOAT_EQ(Arm(), 10);
    wave->SetTimeScale(1);
    Step(0.25f);
    EXPECT_NEAR(Arm(), 35, 1e-3f);
    // The two scales multiply: 0.125 x 2 adds 0.25, and later 0.25 x 2 x 0.5 adds 0.25 again.
    state.SetTimeScale(2);
    Step(0.125f);
    EXPECT_NEAR(wave->TrackTime(), 0.5f, 1e-5f);
    wave->SetTimeScale(0.5f);
    Step(0.25f);
    EXPECT_NEAR(wave->TrackTime(), 0.75f, 1e-5f);
}

TEST_F(AnimationStateTest, HandlesReadNullOnceTheEntryHasEnded) {
    TrackEntryHandle up = state.SetAnimation(0, "up", false);
    bool validDuringEnd = false;
    // The handle must still point to the entry while onEnd runs, so a callback can compare or use
    // it; it is cleared afterwards.
    up->onEnd = [&](TrackEntry& entry) { validDuringEnd = up == &entry; };
    Step(0.1f);
    state.SetAnimation(0, "down", false);
    EXPECT_TRUE(up) << "mixing out, even over no time, until the next update";
    state.Update(0.1f);
    EXPECT_TRUE(validDuringEnd);
    EXPECT_EQ(up, nullptr);
    EXPECT_FALSE(up.Get());
}

TEST_F(AnimationStateTest, ReplacingAnEntryNoSkeletonHasSeenEndsItAtOnce) {
    state.SetAnimation(0, "up", false);
    Step(0.1f);
    TrackEntryHandle down = state.SetAnimation(0, "down", false);
    TrackEntryHandle wave = state.SetAnimation(0, "wave", false);
    EXPECT_EQ(down, nullptr);
    wave->SetMixDuration(1);
    Step(0.5f);
    // Fading from "up" (still mixing out), not from "down", which was never shown.
    EXPECT_NEAR(Arm(), 10 + (40 + 50) / 2.0f, 1e-3f);
}

TEST_F(AnimationStateTest, CallbacksMayChangeTheStateTheyComeFrom) {
    TrackEntryHandle up = state.SetAnimation(0, "up", false);
    // The callbacks run inside Update and alter the track being updated as well as another one, so
    // Update must cope with entries being added and removed under it.
    up->onComplete = [this](TrackEntry&) {
        TrackEntryHandle down = state.SetAnimation(0, "down", false);
        down->onStart = [this](TrackEntry&) { state.AddAnimation(0, "wave", true, 0.5f); };
    };
    up->onEnd = [this](TrackEntry&) { state.ClearTrack(1); };
    state.SetAnimation(1, "blink", false);
    Step(1.1f);
    EXPECT_EQ(CurrentName(), "down");
    Step(0.1f);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    // "wave" was queued 0.5 seconds after the start of "down", so by now it has taken over.
    Step(0.5f);
    EXPECT_EQ(CurrentName(), "wave");
}

TEST_F(AnimationStateTest, EventsStopWhileAnEntryMixesOut) {
    Record(state.SetAnimation(0, "wave", false));
    Step(0.3f);
    state.SetAnimation(0, "up", false)->SetMixDuration(1);
    // "wave" reaches 0.9 while fading out and so passes "tock" at 0.75 in silence. The mix lasts a
    // second, so its end is not in the log yet either.
    Step(0.6f);
    EXPECT_EQ(log, (Lines{"start wave", "event tick"}));
}

TEST_F(AnimationStateTest, HigherTracksBlendOverLowerOnesByAlpha) {
    state.SetAnimation(0, "up", false);
    TrackEntryHandle down = state.SetAnimation(1, "down", false);
    down->SetAlpha(0.5f);
    Step(0.1f);
    // Track 1 is applied over the result of track 0: halfway from 50 to -10 is 20. With alpha 1 it
    // replaces the lower rotation entirely.
    EXPECT_NEAR(Arm(), 10 + (40 - 20) / 2.0f, 1e-4f);
    EXPECT_NEAR(Hand().x, 24, 1e-4f);
    EXPECT_NEAR(Hand().scaleX, 3, 1e-4f) << "only the lower track keys it";
    down->SetAlpha(1);
    Step(0.1f);
    EXPECT_NEAR(Arm(), -10, 1e-4f);
}

TEST_F(AnimationStateTest, PropertiesNoEntryKeysKeepWhatWasSet) {
    state.SetAnimation(0, "wave", true);
    // "wave" keys just the arm, so a rotation set by hand on the other bone must survive Apply and
    // not be reset to the setup pose.
    skeleton.FindBone("hand")->rotation = 33;
    Step(0.5f);
    EXPECT_FLOAT_EQ(Hand().rotation, 33);
    // World values are derived from the local ones by this call, so it comes before WorldRotation
    // is read.
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.FindBone("arm")->WorldRotation(), 60, 1e-3f);
}
