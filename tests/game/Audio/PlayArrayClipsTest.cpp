/*
 * Follows a player that runs through a list of clips one after another, repeating it for a number
 * of passes. Each test starts the audio manager, spawns a player next to it, calls OnPlaySound and
 * steps frames while the device records what is heard. The expected moments follow from the clip
 * lengths at 60 frames a second: 6, 12 and 18 frames for a, b and c. Sequences end by finishing,
 * by a raised second-chance channel, by disabling, or at a clip that cannot be played.
 */
#include <gtest/gtest.h>

#include "Audio/PlayArrayClips.h"
#include "AudioContentFixture.h"

using namespace audio_test;
using namespace tarn::testing::content;
using Tarn_Audio::PlayArrayClips;

namespace {

// A player of the sounds a (0.1 s), b (0.2 s) and c (0.3 s) next to a started audio manager.
class PlayArrayClipsTest : public AudioContentFixture {
protected:
    // Starts the manager before the player, whose clips play through it. Returns null when either
    // cannot be made, so callers assert on the result.
    PlayArrayClips* Player(int startIndex, int amountLoop, json clips = {"sounds/a.wav", "sounds/b.wav", "sounds/c.wav"}) {
        manager = StartManager();
        if (!manager) return nullptr;
        // Written before the player's template, which refers to this channel and needs it to
        // resolve on instantiation.
        session.Write("Events/OnSecondChance", Asset("GameEventSO"));
        session.Write("Prefab/Player" + std::to_string(players),
                      Template(Node("Player", {Component("PlayArrayClips", {{"_arrAudioClips", clips},
                                                                            {"_startIndex", startIndex},
                                                                            {"_amountLoop", amountLoop},
                                                                            {"onSecondChanceEvent", AssetRef("Events/OnSecondChance")}})})));
        tarn::GameObject* root = session.Instantiate("Prefab/Player" + std::to_string(players++));
        EXPECT_TRUE(session.library().errors().empty()) << session.Errors();
        return root ? root->GetComponent<PlayArrayClips>() : nullptr;
    }

    Tarn_Audio::AudioManager* manager = nullptr;
    int players = 0;
};

}  // namespace

TEST_F(PlayArrayClipsTest, PlaysFromTheStartIndexThenWholePassesUntilItsPassesAreDone) {
    struct Case {
        int startIndex;
        int amountLoop;
        std::vector<std::string> heard;
    };
    // The first pass runs from the start index to the end and counts as one; later passes begin at
    // 0. So start 1 with two passes gives b, c and then a, b, c. Zero or a negative count still
    // plays the first pass.
    const Case cases[] = {
        {1, 2, {"b", "c", "a", "b", "c"}},
        {0, 2, {"a", "b", "c", "a", "b", "c"}},
        {2, 3, {"c", "a", "b", "c", "a", "b", "c"}},
        {1, 1, {"b", "c"}},
        {1, 0, {"b", "c"}},
        {1, -3, {"b", "c"}},
        {0, 1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startIndex << ", passes " << c.amountLoop);
        Restart();
        PlayArrayClips* player = Player(c.startIndex, c.amountLoop);
        ASSERT_NE(player, nullptr);
        Steps(10);
        EXPECT_TRUE(Played().empty()) << "nothing plays before OnPlaySound";
        player->OnPlaySound();
        // About 6.7 s, well beyond the longest row: c and two full passes last 1.5 s.
        Steps(400);
        EXPECT_EQ(Played(), c.heard);
        EXPECT_EQ(player->CurrentSource(), nullptr) << "idle after the last pass";
    }
}

TEST_F(PlayArrayClipsTest, EachClipStartsTheFrameAfterTheOneBeforeHasEnded) {
    PlayArrayClips* player = Player(0, 1);
    ASSERT_NE(player, nullptr);
    player->OnPlaySound();
    // a lasts 6 frames: its end is noticed at the start of frame 6, and the player moves on in
    // that frame's update.
    Steps(5);
    EXPECT_EQ(Played(), std::vector<std::string>{"a"});
    Steps(1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(player->CurrentSource()->isPlaying());
}

TEST_F(PlayArrayClipsTest, ASecondChanceLetsTheSoundingClipFinishAndPlaysNothingAfter) {
    PlayArrayClips* player = Player(0, 3);
    ASSERT_NE(player, nullptr);
    player->OnPlaySound();
    // a ended at frame 6 and b runs for 12 frames, so frame 8 falls inside b.
    Steps(8);  // b is sounding
    ASSERT_EQ(Played(), (std::vector<std::string>{"a", "b"}));
    tarn::AudioSource* sounding = player->CurrentSource();
    ASSERT_NE(sounding, nullptr);

    Channel("Events/OnSecondChance").Raise({});
    // The player lets go of its source at once, even though that source goes on sounding.
    EXPECT_EQ(player->CurrentSource(), nullptr);
    EXPECT_TRUE(sounding->isPlaying()) << "the clip is not stopped";
    // Long enough for b to end and for c to have started, had the sequence still been running.
    Steps(200);
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "b"}));

    player->OnPlaySound();
    Steps(1);
    EXPECT_EQ(Played().back(), "a") << "a new request starts again at the start index";
}

TEST_F(PlayArrayClipsTest, DisablingEndsTheSequenceAndLeavesTheChannel) {
    PlayArrayClips* player = Player(1, 2);
    ASSERT_NE(player, nullptr);
    player->OnPlaySound();
    // Starting at index 1, b fills the first 12 frames and c the next 18, so frame 20 falls inside
    // c.
    Steps(20);  // b has ended, c is sounding
    player->SetEnabled(false);
    EXPECT_EQ(player->CurrentSource(), nullptr);
    Steps(200);
    EXPECT_EQ(Played(), (std::vector<std::string>{"b", "c"}));
    auto& channel = Channel("Events/OnSecondChance");
    // The disabled player is removed from the channel's list by a raise, so the list is checked
    // only after one.
    channel.Raise({});
    EXPECT_TRUE(channel.ListGameEvent().empty());

    player->SetEnabled(true);
    // Enabling subscribes again, and exactly once.
    EXPECT_EQ(channel.ListGameEvent().size(), 1u);
    device->ClearPlayedClips();
    player->OnPlaySound();
    Steps(400);
    // The new request begins at the start index with both passes ahead of it; nothing is carried
    // over from the interrupted run.
    EXPECT_EQ(Played(), (std::vector<std::string>{"b", "c", "a", "b", "c"}));
}

TEST_F(PlayArrayClipsTest, AClipTheManagerDoesNotKnowEndsTheSequence) {
    // The sound exists as content but has no row in the manager's clip table, so it loads for the
    // player and yet cannot be played.
    WriteSound("stray", 0.1);
    struct Case {
        const char* what;
        int startIndex;
        json clips;
        std::vector<std::string> heard;
    };
    // An unplayable entry ends the sequence and is not skipped, so b after it is not heard, and
    // the second pass does not begin either.
    const Case cases[] = {
        {"a clip outside the table", 0, {"sounds/a.wav", "sounds/stray.wav", "sounds/b.wav"}, {"a"}},
        {"an empty slot", 0, {"sounds/a.wav", nullptr, "sounds/b.wav"}, {"a"}},
        {"a start past the end", 5, {"sounds/a.wav"}, {}},
        {"no clips", 0, json::array(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlayArrayClips* player = Player(c.startIndex, 2, c.clips);
        ASSERT_NE(player, nullptr);
        player->OnPlaySound();
        Steps(100);
        EXPECT_EQ(Played(), c.heard);
        EXPECT_EQ(player->CurrentSource(), nullptr);
    }
}
