/*
 * Takes one cache through repeated loads, shrinking budgets and a missing file, using the count of
 * file reads to tell a kept clip from a fresh one. The counts build on each other, so the order of
 * the steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClipCache.h"

using namespace tarn;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(TARN_SOURCE_DIR) / "content/sounds";

std::shared_ptr<AudioClip> Load(AudioClipCache& cache, const char* name) {
    std::string error;
    std::shared_ptr<AudioClip> clip = cache.Load(kSounds / name, name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

}  // namespace

TEST(AudioClipCacheTest, ClipsNobodyHoldsAreKeptWithinTheBudgetAndHeldOnesAlwaysShared) {
    AudioClipCache cache;
    std::shared_ptr<AudioClip> click = Load(cache, "click.wav");
    const std::size_t clickBytes = click->Bytes().size();
    EXPECT_EQ(Load(cache, "click.wav"), click);
    click.reset();
    // The returned pointer is dropped at once, so nobody holds the clip afterwards.
    Load(cache, "click.wav");
    EXPECT_EQ(cache.fileReads(), 1) << "within the budget a clip nobody holds is kept";

    // The budget has room for click alone. Reading win and wrong brings the count from 1 to 3,
    // while the held click is found without a read.
    cache.SetBudget(clickBytes);
    std::shared_ptr<AudioClip> held = Load(cache, "click.wav");
    Load(cache, "win.wav");
    Load(cache, "wrong.wav");
    EXPECT_EQ(Load(cache, "click.wav"), held) << "a clip in use is never let go, so it stays one clip";
    EXPECT_EQ(cache.fileReads(), 3);

    cache.SetBudget(0);
    EXPECT_EQ(cache.keptBytes(), held->Bytes().size()) << "only the clip in use is left";
    Load(cache, "win.wav");
    EXPECT_EQ(cache.fileReads(), 4) << "a clip let go is read again";
    held.reset();
    // Setting the budget again after the last holder has gone leaves nothing to keep.
    cache.SetBudget(0);
    EXPECT_EQ(cache.keptBytes(), 0u);

    std::string error;
    EXPECT_FALSE(cache.Load(kSounds / "missing.wav", "sounds/missing.wav", error));
    EXPECT_FALSE(error.empty());
    std::string again;
    EXPECT_FALSE(cache.Load(kSounds / "missing.wav", "sounds/missing.wav", again));
    EXPECT_EQ(again, error) << "a failure is remembered, not read again";
}
