/*
 * Checks how tweens end other than by running out: killed by handle, by target or all at once, cut
 * off by a destroyed target or engine, or stopped by an exception. Tweens made through Animate
 * write their getter, completion and kill calls into one journal, and setter calls are counted
 * apart. The tests compare that journal exactly, so both the order of callbacks and the absence of
 * unwanted ones are pinned down. Several tests also act on tweens from inside callbacks, while the
 * engine is walking its list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"

using namespace tarn;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Gauge : Component {
    float value = 0;
};

// Tweens of Gauge values that note every getter, setter and callback call in one journal.
class TweenKillTest : public ::testing::Test {
protected:
    Gauge* NewGauge(const std::string& name) { return runtime.CreateGameObject(name)->AddComponent<Gauge>(); }

    // Setting a callback again on the returned tween replaces the one given here, which some tests
    // use to act inside it. The tag is captured by value because the callbacks outlive this call,
    // while the gauge pointer holds only as long as its object does.
    Tween Animate(Gauge* gauge, float end, float duration, const std::string& tag) {
        return engine
            .To(
                *gauge,
                [this, gauge, tag] {
                    journal.push_back(tag + " get");
                    return gauge->value;
                },
                [this, gauge](float v) {
                    // Writes are counted, not journaled, since one comes with every playing frame.
                    ++writes;
                    gauge->value = v;
                },
                end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, tag] { journal.push_back(tag + " complete"); })
            .OnKill([this, tag] { journal.push_back(tag + " kill"); });
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(kFrame);
    }

    // Declared first, so it is destroyed last, after the journal the callbacks write to. That
    // relies on a dying runtime calling no tween callbacks, which HandlesOutliveTheirEngine
    // checks.
    Runtime runtime;
    TweenEngine& engine = TweenEngine::Of(runtime);
    std::vector<std::string> journal;
    int writes = 0;
};

using Journal = std::vector<std::string>;

}  // namespace

// Killed after 30 of 60 steps, the gauge stays at 5 and only the kill is reported.
TEST_F(TweenKillTest, KillStopsWhereTheTweenIsWithoutCompleting) {
    Gauge* gauge = NewGauge("gauge");
    Tween tween = Animate(gauge, 10, 1, "a");
    Steps(30);
    tween.Kill();
    EXPECT_EQ(journal, (Journal{"a get", "a kill"}));
    EXPECT_NEAR(gauge->value, 5, 1e-4f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine.activeCount(), 0);

    const int writesAtKill = writes;
    Steps(60);
    tween.Kill();
    // Asking for completion on a tween that has already ended must do nothing: no write of 10 and
    // no second callback.
    tween.Kill(true);
    EXPECT_EQ(journal, (Journal{"a get", "a kill"}));
    EXPECT_EQ(writes, writesAtKill);
    EXPECT_NEAR(gauge->value, 5, 1e-4f);
}

// The setter isn't in the journal, so the end value is checked on the gauge and the journal covers
// the order of the two callbacks.
TEST_F(TweenKillTest, KillWithCompleteSetsTheEndThenCompletesThenReportsTheKill) {
    struct Case {
        const char* name;
        // The 30 steps below are half a second: midway for a delay of 0, still waiting for a delay
        // of 5.
        float delay;
        Journal expected;
    };
    const Case cases[] = {
        {"running", 0, {"a get", "a complete", "a kill"}},
        // Still in its delay: the start value is never read.
        {"in its delay", 5, {"a complete", "a kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Gauge* gauge = NewGauge(c.name);
        Tween tween = Animate(gauge, 10, 1, "a").SetDelay(c.delay);
        Steps(30);
        tween.Kill(true);
        // Holds for the waiting tween as well, which gets its end written though its start was
        // never read.
        EXPECT_EQ(gauge->value, 10);
        EXPECT_FALSE(tween.IsActive());
        Steps(60);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(TweenKillTest, KillAllEndsEveryTweenThatExists) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        journal.clear();
        Gauge* first = NewGauge("first");
        Gauge* second = NewGauge("second");
        Tween a = Animate(first, 10, 1, "a");
        // Still waiting out its 2 seconds when KillAll runs, so the count of 2 shows that delayed
        // tweens are included.
        Tween b = Animate(second, 10, 1, "b").SetDelay(2);
        Steps(30);
        // Drops "a get", leaving only what KillAll itself causes.
        journal.clear();

        EXPECT_EQ(engine.KillAll(complete), 2);
        EXPECT_FALSE(a.IsActive());
        EXPECT_FALSE(b.IsActive());
        EXPECT_EQ(engine.activeCount(), 0);
        if (complete) {
            EXPECT_EQ(journal, (Journal{"a complete", "a kill", "b complete", "b kill"}));
            EXPECT_EQ(first->value, 10);
            EXPECT_EQ(second->value, 10);
        } else {
            EXPECT_EQ(journal, (Journal{"a kill", "b kill"}));
            EXPECT_NEAR(first->value, 5, 1e-4f);
            EXPECT_EQ(second->value, 0);
        }

        // The engine goes on with tweens made afterwards.
        journal.clear();
        Animate(first, -1, 0.5f, "c");
        Steps(30);
        // No "c kill" here: a tween that runs to its end reports completion only, and the kill
        // callback belongs to real kills.
        EXPECT_EQ(journal, (Journal{"c get", "c complete"}));
        EXPECT_EQ(first->value, -1);
    }
}

// Killing by target must catch both the playing and the delayed tween of one gauge, in the order
// they were made, and return how many there were.
TEST_F(TweenKillTest, KillByTargetLeavesOtherTargetsRunning) {
    Gauge* killed = NewGauge("killed");
    Gauge* kept = NewGauge("kept");
    Tween a = Animate(killed, 10, 1, "a");
    Tween b = Animate(killed, 10, 1, "b").SetDelay(0.5f);
    Tween c = Animate(kept, 10, 1, "c");
    Steps(1);
    journal.clear();

    EXPECT_EQ(engine.Kill(*killed), 2);
    EXPECT_EQ(journal, (Journal{"a kill", "b kill"}));
    EXPECT_TRUE(c.IsActive());
    // A repeated kill finds nothing, so it returns 0 and reports nothing again.
    EXPECT_EQ(engine.Kill(*killed), 0);
    // With the step above this makes 60, the full second of the surviving tween.
    Steps(59);
    EXPECT_EQ(journal, (Journal{"a kill", "b kill", "c complete"}));
    EXPECT_EQ(kept->value, 10);
}

// When the target is gone, its tweens end with no completion, no kill report and no write, whether
// they were playing or delayed.
TEST_F(TweenKillTest, DestroyedTargetEndsItsTweensQuietly) {
    GameObject* doomed = runtime.CreateGameObject("doomed");
    Gauge* gauge = doomed->AddComponent<Gauge>();
    Tween running = Animate(gauge, 10, 1, "running");
    Tween waiting = Animate(gauge, 10, 1, "waiting").SetDelay(5);
    Tween completing = Animate(gauge, 10, 1, "completing");
    Steps(30);
    runtime.Destroy(doomed);
    Steps(1);  // the object goes at the end of this frame
    journal.clear();
    const int writesBefore = writes;

    // The handles must already report the end here, before any later frame has let the engine walk
    // over these tweens.
    EXPECT_FALSE(running.IsActive());
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_FALSE(completing.IsActive());
    EXPECT_FALSE(completing.IsPlaying());
    // Killing with completion would call the setter on the dead target: it must not.
    completing.Kill(true);
    // Setters on an ended tween are accepted and have no effect, so "late" must never reach the
    // journal.
    running.SetEase(Ease::OutBounce).OnComplete([this] { journal.push_back("late"); });
    // The other two are found by the frame walk, past the end of their delay and duration.
    Steps(400);
    EXPECT_EQ(engine.KillAll(true), 0);

    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(engine.activeCount(), 0);
}

TEST_F(TweenKillTest, CompletionCallbackMayStartTheNextTween) {
    Gauge* gauge = NewGauge("gauge");
    // Both handles are declared ahead because the callback captures them by reference and needs
    // them filled in by the time it runs.
    Tween first;
    Tween second;
    first = engine.To(*gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1, 0.5f)
                .SetEase(Ease::Linear)
                .OnKill([this] { journal.push_back("first kill"); })
                .OnComplete([&] {
                    journal.push_back("first complete");
                    // A tween counts as ended before its completion callback runs, so killing it
                    // from there does nothing and "first kill" stays out of the journal.
                    EXPECT_FALSE(first.IsActive());
                    first.Kill(true);
                    second = Animate(gauge, 3, 0.5f, "second");
                });
    Steps(30);
    // The second tween has not even read its start yet, although it was made during this step.
    EXPECT_EQ(journal, (Journal{"first complete"}));
    EXPECT_EQ(gauge->value, 1);
    ASSERT_TRUE(second.IsActive());
    EXPECT_NE(second, first);

    // Made inside the frame's tween step, the second one starts with the next frame.
    Steps(15);
    // After 15 of 30 frames, 1 to 3 stands at 2. Had it also advanced in the frame it was made in,
    // it would be at about 2.07.
    EXPECT_NEAR(gauge->value, 2, 1e-4f);
    Steps(15);
    EXPECT_EQ(journal, (Journal{"first complete", "second get", "second complete"}));
    EXPECT_EQ(gauge->value, 3);
}

// The first tween completes at step 30 and kills one that comes after it in the same walk. The
// victim must not be written again in that frame, and killing it twice reports one kill.
TEST_F(TweenKillTest, CallbacksMayKillOtherTweensDuringTheFrame) {
    Gauge* gauge = NewGauge("gauge");
    Gauge* other = NewGauge("other");
    Tween later;
    Tween replacement;
    Animate(gauge, 1, 0.5f, "first").OnComplete([&] {
        journal.push_back("first complete");
        later.Kill();
        later.Kill();
    });
    later = Animate(other, 10, 1, "later");
    Steps(29);
    const float otherBefore = other->value;
    Steps(1);
    EXPECT_EQ(journal, (Journal{"first get", "later get", "first complete", "later kill"}));
    EXPECT_EQ(other->value, otherBefore);

    // A level change from a callback: everything that ran goes, what the callback starts stays.
    journal.clear();
    Animate(other, 0, 1, "old");
    Animate(gauge, 0, 0.5f, "trigger").OnComplete([&] {
        journal.push_back("trigger complete");
        // The trigger has already ended when its callback runs, so KillAll reaches "old" but
        // reports no kill for the trigger.
        engine.KillAll();
        replacement = Animate(gauge, 5, 0.5f, "new");
    });
    Steps(30);
    EXPECT_EQ(journal, (Journal{"old get", "trigger get", "trigger complete", "old kill"}));
    EXPECT_TRUE(replacement.IsActive());
    Steps(30);
    EXPECT_EQ(gauge->value, 5);
}

// Killing again from within the kill callback, by handle or through KillAll, must neither recurse
// nor complete: the journal holds a single kill.
TEST_F(TweenKillTest, KillCallbackMayKillItsOwnTweenAgain) {
    Gauge* gauge = NewGauge("gauge");
    Tween tween;
    tween = Animate(gauge, 10, 1, "a").OnKill([&] {
        journal.push_back("a kill");
        tween.Kill(true);
        engine.KillAll();
    });
    Steps(1);
    tween.Kill();
    EXPECT_EQ(journal, (Journal{"a get", "a kill"}));
}

// An ended tween's storage may be taken over by a new one. A stale handle must notice this and
// leave the new tween alone, so all 300 stay active after the calls below.
TEST_F(TweenKillTest, OldHandleNeverReachesTheTweenThatReusedItsPlace) {
    Gauge* gauge = NewGauge("gauge");
    Tween old = Animate(gauge, 1, 0, "old");
    Steps(1);
    // Enough new tweens that one of them takes the old one's place.
    std::vector<Tween> fresh;
    for (int i = 0; i < 300; ++i) fresh.push_back(Animate(gauge, 1, 1, "fresh"));
    old.Kill();
    old.SetDelay(3).SetEase(Ease::InBack).OnComplete(nullptr);
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(engine.activeCount(), 300);
    for (const Tween& tween : fresh) EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenKillTest, HandlesOutliveTheirEngine) {
    // A default handle refers to no tween: it tests false, and calls on it do nothing.
    Tween none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);

    Tween orphan;
    // Lives outside the inner scope because the callbacks hold a reference to it while the runtime
    // is torn down.
    int calls = 0;
    {
        Runtime shortLived;
        Gauge* gauge = shortLived.CreateGameObject("gauge")->AddComponent<Gauge>();
        orphan = TweenEngine::Of(shortLived)
                     .To(*gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1, 1)
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
        shortLived.Step(kFrame);
        EXPECT_TRUE(orphan.IsActive());
    }
    // The handle still tests true with its engine gone: the test tells whether it was ever given a
    // tween, and IsActive whether that tween is alive.
    EXPECT_TRUE(orphan);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_FALSE(orphan.IsPlaying());
    orphan.SetDelay(1).SetEase(Ease::Linear).SetUnscaled().OnComplete([] {});
    orphan.Kill(true);
    // Neither the end of the runtime nor the calls afterwards may run a callback.
    EXPECT_EQ(calls, 0);
}

// An exception from a setter must not leave the frame step. It is logged with the target's name,
// ends that tween without completing it, and leaves the next tween running.
TEST_F(TweenKillTest, ThrowingSetterIsLoggedAndEndsItsTween) {
    // The log is reached statically and not through the runtime, so earlier entries are cleared
    // before looking for the message.
    Log::ClearEntries();
    Gauge* gauge = NewGauge("gauge");
    int completions = 0;
    Tween tween = engine
                      .To(*gauge, [gauge] { return gauge->value; },
                          [](float) { throw std::runtime_error("no room"); }, 1, 1)
                      .OnComplete([&] { ++completions; });
    Tween healthy = Animate(gauge, 1, 1, "healthy");
    Steps(1);
    EXPECT_TRUE(Log::Contains("exception in the getter or setter of a tween of 'gauge': no room"));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(healthy.IsActive());
    Steps(60);
    EXPECT_EQ(completions, 0);
}
