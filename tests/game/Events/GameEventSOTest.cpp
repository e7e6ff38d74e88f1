/*
 * Pins down how a channel walks its list of shared records during a raise. Subscribing lists a
 * record once and clears its mark, unsubscribing sets the mark, and a raise calls live records in
 * order while removing the marked ones it reaches. The list may change during the walk, because
 * handlers can subscribe, unsubscribe, raise again or empty the channel. Channels supplies
 * handlers that log their names, so the order of calls and the length of the list together
 * describe each outcome. The mark sits on the record and is therefore shared by the channels that
 * list it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Events/GameEventSO.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;

namespace {

using Log = std::vector<std::string>;

// Named records whose handlers write their name into one log, plus two channels.
struct Channels {
    GameEventSO a;
    GameEventSO b;
    Log log;
    std::map<std::string, std::shared_ptr<GameEventData>> records;

    // The record named `name`; its handler logs the name, then runs `also`.
    std::shared_ptr<GameEventData>& Record(const std::string& name, std::function<void()> also = {}) {
        // A record is created once per name and later calls replace its action alone, so a channel
        // that already lists the record sees the new handler without subscribing again.
        auto& record = records[name];
        if (!record) record = std::make_shared<GameEventData>();
        // The name and the extra step are copied into the handler because the parameters are gone
        // when it runs. It also keeps the address of this Channels, which must stay in place for
        // as long as its handlers can be called.
        record->action = [this, name, also](const GameEventPayload&) {
            log.push_back(name);
            if (also) also();
        };
        return record;
    }
    std::shared_ptr<GameEventData>& operator[](const std::string& name) {
        auto& record = records[name];
        // Record fills the same map slot that the reference above points to, so the return value
        // is the new record. A name that already has a handler keeps it, which lets a case set up
        // a special handler first and then subscribe by name.
        if (!record) Record(name);
        return record;
    }
    Log RaiseA() {
        // Clearing first makes the returned log cover this raise alone.
        log.clear();
        a.Raise({});
        return log;
    }
};

// Each case is raised twice because a mark set during one raise may not take effect until the
// next. The two logs and two list sizes show whether a record was dropped at once, dropped later
// or kept.
struct RaiseCase {
    const char* name;
    std::function<void(Channels&)> arrange;
    Log firstRaise;
    std::size_t listedAfterFirst;
    Log secondRaise;
    std::size_t listedAfterSecond;
};

}  // namespace

TEST(GameEventSO, RaiseRules) {
    const std::vector<RaiseCase> cases = {
        {"subscription order", [](Channels& c) { for (auto n : {"x", "y", "z"}) c.a.Subscribe(c[n]); },
         {"x", "y", "z"}, 3, {"x", "y", "z"}, 3},
        {"a record subscribed again is listed once and keeps its place",
         [](Channels& c) {
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
             c.a.Subscribe(c["x"]);
         },
         {"x", "y"}, 2, {"x", "y"}, 2},
        {"unsubscribe then subscribe before a raise keeps the place and uses the action held now",
         [](Channels& c) {
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
             c.a.Unsubscribe(c["x"]);
             c.Record("x2");
             // The record stays the same object and just its action changes, so its place in the
             // list is unaffected. The x2 record is never subscribed; it lends its handler.
             c["x"]->action = c["x2"]->action;
             c.a.Subscribe(c["x"]);
         },
         {"x2", "y"}, 2, {"x2", "y"}, 2},
        {"unsubscribing an unlisted record only marks it; subscribing appends it",
         [](Channels& c) {
             c.a.Unsubscribe(c["x"]);
             EXPECT_TRUE(c["x"]->isRemovelistener);
             EXPECT_TRUE(c.a.ListGameEvent().empty());
             c.a.Subscribe(c["y"]);
             // Subscribing clears the mark set above, otherwise the raise would skip x. It lands
             // behind y because the earlier unsubscribe did not reserve a place.
             c.a.Subscribe(c["x"]);
         },
         {"y", "x"}, 2, {"y", "x"}, 2},
        {"a marked record stays listed until the raise skips and drops it",
         [](Channels& c) {
             for (auto n : {"x", "y", "z"}) c.a.Subscribe(c[n]);
             c.a.Unsubscribe(c["y"]);
             EXPECT_EQ(c.a.ListGameEvent().size(), 3u);
         },
         {"x", "z"}, 2, {"x", "z"}, 2},
        {"marked neighbours are all dropped",
         [](Channels& c) {
             for (auto n : {"x", "y", "z", "w"}) c.a.Subscribe(c[n]);
             c.a.Unsubscribe(c["y"]);
             // With y and z marked, removing y at index 1 moves z into index 1. The walk must look
             // at that index again, or z would stay listed.
             c.a.Unsubscribe(c["z"]);
         },
         {"x", "w"}, 2, {"x", "w"}, 2},
        {"all marked: nothing is called and the list ends empty",
         [](Channels& c) {
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
             c.a.Unsubscribe(c["x"]);
             c.a.Unsubscribe(c["y"]);
         },
         {}, 0, {}, 0},
        {"no subscriptions", [](Channels&) {}, {}, 0, {}, 0},
        {"a record without an action stays listed and is passed over",
         [](Channels& c) {
             c.a.Subscribe(c["x"]);
             // The channel holds the sole reference to this record. Having no action is not the
             // same as being marked, so it still counts towards the three listed after both
             // raises.
             c.a.Subscribe(std::make_shared<GameEventData>());
             c.a.Subscribe(c["y"]);
         },
         {"x", "y"}, 3, {"x", "y"}, 3},
        {"a handler unsubscribing a later record: not called now, gone after",
         [](Channels& c) {
             // x runs at index 0 and marks z at index 2, which the walk has yet to reach, so the
             // mark is seen in the same raise.
             c.Record("x", [&c] { c.a.Unsubscribe(c["z"]); });
             for (auto n : {"x", "y", "z"}) c.a.Subscribe(c[n]);
         },
         {"x", "y"}, 2, {"x", "y"}, 2},
        {"a handler unsubscribing itself: called this time, dropped by the next raise",
         [](Channels& c) {
             // The mark arrives when x has already been called and the walk is about to move past
             // it, so the removal falls to the second raise.
             c.Record("x", [&c] { c.a.Unsubscribe(c["x"]); });
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
         },
         {"x", "y"}, 2, {"y"}, 1},
        {"a handler marking an earlier record: it stays listed until the next raise",
         [](Channels& c) {
             // x sits at index 0, behind the walk, when y marks it at index 1. That is why the
             // first raise still leaves two records listed.
             c.Record("y", [&c] { c.a.Unsubscribe(c["x"]); });
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
         },
         {"x", "y"}, 2, {"y"}, 1},
        {"a handler subscribing a new record: it is called in the same raise, after the others",
         [](Channels& c) {
             // The list grows from two to three during the walk, so its end has to be read afresh
             // at each step. In the second raise w is already listed, and subscribing it again
             // adds no second entry.
             c.Record("x", [&c] { c.a.Subscribe(c["w"]); });
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
         },
         {"x", "y", "w"}, 3, {"x", "y", "w"}, 3},
        {"a handler raising the same channel again",
         [](Channels& c) {
             // The flag is shared through a pointer because this local goes out of scope before
             // the first raise. It stops the handler from raising without end, and being still set
             // in the second raise it gives a plain "x", "y" there.
             auto nested = std::make_shared<bool>(false);
             c.Record("x", [&c, nested] {
                 if (*nested) return;
                 *nested = true;
                 // The inner raise runs the whole list before the outer one goes on: the outer
                 // logs x, the inner logs x and y, then the outer logs y.
                 c.a.Raise({});
             });
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
         },
         {"x", "x", "y", "y"}, 2, {"x", "y"}, 2},
        {"a nested raise drops the record whose handler marked itself and raised",
         [](Channels& c) {
             auto nested = std::make_shared<bool>(false);
             c.Record("x", [&c, nested] {
                 if (*nested) return;
                 *nested = true;
                 c.a.Unsubscribe(c["x"]);
                 // Gives up the reference held by the test. Once the inner raise takes x off the
                 // list, only a reference held by the raise that is calling x can keep its handler
                 // alive while it runs.
                 c.records["x"].reset();
                 c.a.Raise({});
             });
             c.a.Subscribe(c["x"]);
             c.a.Subscribe(c["y"]);
             c.a.Subscribe(c["z"]);
         },
         // The inner raise removes x, so the outer walk's next index skips over y.
         {"x", "y", "z", "z"}, 2, {"y", "z"}, 2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Handlers refer back to this object, so it has to live through both raises, and a fresh
        // one keeps marks from leaking between cases.
        Channels channels;
        testCase.arrange(channels);
        EXPECT_EQ(channels.RaiseA(), testCase.firstRaise);
        EXPECT_EQ(channels.a.ListGameEvent().size(), testCase.listedAfterFirst);
        EXPECT_EQ(channels.RaiseA(), testCase.secondRaise);
        EXPECT_EQ(channels.a.ListGameEvent().size(), testCase.listedAfterSecond);
    }
}

TEST(GameEventSO, OneRecordOnTwoChannelsIsLiveOrMarkedInBoth) {
    Channels c;
    // Adding further names to the map leaves this reference valid, since std::map does not move
    // its elements.
    auto& shared = c["shared"];
    c.a.Subscribe(shared);
    c.b.Subscribe(c["onlyB"]);
    c.b.Subscribe(shared);

    // Marking through A is enough for B to skip and remove the record on its next raise, though B
    // was never asked to unsubscribe it.
    c.a.Unsubscribe(shared);
    c.b.Raise({});
    EXPECT_EQ(c.log, (Log{"onlyB"}));
    EXPECT_EQ(c.a.ListGameEvent().size(), 1u) << "A has not been raised: the record waits there, marked";

    // A new subscription through A revives the record in A, but B has dropped it already.
    c.a.Subscribe(shared);
    c.log.clear();
    c.b.Raise({});
    EXPECT_EQ(c.log, (Log{"onlyB"}));
    EXPECT_EQ(c.RaiseA(), (Log{"shared"}));

    // While B still lists it (marked, not yet raised), subscribing through A makes B deliver again.
    c.b.Subscribe(shared);
    c.a.Unsubscribe(shared);
    c.a.Subscribe(shared);
    c.log.clear();
    c.b.Raise({});
    EXPECT_EQ(c.log, (Log{"onlyB", "shared"}));
}

TEST(GameEventSO, AThrowingHandlerEndsTheRaiseAndLeavesTheListAsItWas) {
    Channels c;
    // Captured by reference, so the same handler can be made to succeed for the second raise.
    bool fail = true;
    c.Record("boom", [&] {
        if (fail) throw std::runtime_error("handler failed");
    });
    c.a.Subscribe(c["x"]);
    c.a.Subscribe(c["y"]);
    c.a.Unsubscribe(c["y"]);
    c.a.Subscribe(c["boom"]);
    c.a.Subscribe(c["z"]);
    c.a.Unsubscribe(c["z"]);

    // The list is x, y (marked), boom, z (marked). The walk calls x, removes y and stops at boom,
    // whose name is logged before it throws.
    EXPECT_THROW(c.a.Raise({}), std::runtime_error);
    EXPECT_EQ(c.log, (Log{"x", "boom"}));
    // y was dropped on the way; z was never reached, so it waits, still marked.
    EXPECT_EQ(c.a.ListGameEvent().size(), 3u);

    fail = false;
    // Clears the mark on z while it is still listed, so it keeps its place after boom.
    c.a.Subscribe(c["z"]);
    EXPECT_EQ(c.RaiseA(), (Log{"x", "boom", "z"}));
}

TEST(GameEventSO, EnablingTheChannelEmptiesItsList) {
    Channels c;
    c.a.Subscribe(c["x"]);
    c.a.OnEnable();
    EXPECT_TRUE(c.a.ListGameEvent().empty());
    EXPECT_EQ(c.RaiseA(), Log{});
    EXPECT_FALSE(c["x"]->isRemovelistener) << "nothing re-subscribes or marks the subscriber";

    // Emptied by one of its own handlers: the walk stops, and the running record stays valid.
    c.Record("reload", [&] {
        c.a.OnEnable();
        c.log.push_back("after reload");
    });
    c.a.Subscribe(c["reload"]);
    c.a.Subscribe(c["x"]);
    // Watches the record without owning it. After the erase below the channel is its last owner,
    // and the handler makes the channel let go of it halfway through its own call.
    std::weak_ptr<GameEventData> reload = c.records["reload"];
    c.records.erase("reload");
    EXPECT_EQ(c.RaiseA(), (Log{"reload", "after reload"}));
    EXPECT_TRUE(c.a.ListGameEvent().empty());
    EXPECT_TRUE(reload.expired()) << "released once the raise is over";
}

TEST(GameEventSO, TheChannelKeepsTheRecordOfAGoneSubscriberUntilItDropsIt) {
    Channels c;
    std::weak_ptr<GameEventData> watched;
    {
        auto record = std::make_shared<GameEventData>("Gone", [&](const GameEventPayload&) { c.log.push_back("gone"); });
        watched = record;
        c.a.Subscribe(record);
        c.a.Unsubscribe(record);
    }
    // The local pointer is gone, so the channel alone keeps the marked record alive; the raise
    // below removes it without calling it, and that frees it.
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(c.RaiseA(), Log{});
    EXPECT_TRUE(watched.expired());
}
