/*
 * Pins down how CallbackList treats its two kinds of entry: authored calls, which are copied with
 * the list and outlast RemoveAllListeners, and listeners, which do neither. The callbacks append
 * to a local vector, so its contents give the exact calls and their order.
 */
#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"

using namespace tarn;

TEST(CallbackListTest, AuthoredCallsRunFirstAndSurviveRemoveAllListeners) {
    CallbackList<int> list;
    std::vector<std::string> calls;
    // Added before the authored call on purpose: the expected order shows that kind, not time of
    // adding, decides who runs first.
    list.AddListener([&](int v) { calls.push_back("listener " + std::to_string(v)); });
    list.AddAuthoredCall([&](int v) { calls.push_back("authored " + std::to_string(v)); });
    list.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"authored 7", "listener 7"}));

    calls.clear();
    list.RemoveAllListeners();
    list.Invoke(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"authored 8"}));
    EXPECT_EQ(list.listenerCount(), 0u);
    EXPECT_EQ(list.authoredCount(), 1u);
}

TEST(CallbackListTest, ListenersChangedDuringInvokeTakeEffectSafely) {
    CallbackList<> list;
    std::vector<std::string> calls;
    CallbackList<>::ListenerId second;
    // Captures second by reference because its id is only assigned further down; Invoke must not
    // run before that. The removed listener is skipped in the running pass, and the added one
    // waits for a later Invoke.
    list.AddListener([&] {
        calls.push_back("first");
        list.RemoveListener(second);
        list.AddListener([&] { calls.push_back("added"); });
    });
    second = list.AddListener([&] { calls.push_back("second"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    list.RemoveAllListeners();
    list.AddListener([&] { calls.push_back("again"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST(CallbackListTest, ACopyCarriesTheAuthoredCallsButNotTheListeners) {
    CallbackList<> original;
    std::vector<std::string> calls;
    original.AddAuthoredCall([&] { calls.push_back("authored"); });
    original.AddListener([&] { calls.push_back("listener"); });
    CallbackList<> copy(original);
    copy.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"authored"}));

    CallbackList<> assigned;
    assigned.AddAuthoredCall([&] { calls.push_back("replaced"); });
    // Assignment replaces the target's own authored calls, so "replaced" does not run. Clearing
    // the original afterwards must not reach the copy.
    assigned = original;
    original.ClearAuthoredCalls();
    calls.clear();
    assigned.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"authored"})) << "the copy is independent of the original";
}
