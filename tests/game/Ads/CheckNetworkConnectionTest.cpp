/*
 * Checks that CheckNetworkConnection runs its offline list or its online list according to the
 * reachability the Application service reports. The main test goes through an InvokeCallbackList,
 * so the call is resolved by name as in authored content, and a journal records which list ran.
 * The second test calls the component directly with neither list set.
 */
#include <memory>
#include <optional>

#include "Events/InvokeCallbackList.h"
#include "Game/CheckNetworkConnection.h"
#include "engine/device/Application.h"
#include "game/GameContentFixture.h"

using game_test::TestJournal;

namespace {

class CheckNetworkConnectionTest : public game_test::GameContentFixture {};

}  // namespace

// Run the way content runs it: an authored call from a CallbackList.
TEST_F(CheckNetworkConnectionTest, RunsOfflineOrOnlineAfterTheReachability) {
    struct Case {
        std::optional<tarn::NetworkReachability> reachability;  // none: no Application service yet
        const char* ran;
    };
    // The case without a value must stay first: all cases share one runtime, and once a
    // reachability is set nothing takes it away. Having no service counts as offline, and either
    // kind of connection counts as online.
    const std::vector<Case> cases = {{std::nullopt, "offline"},
                                     {tarn::NetworkReachability::NotReachable, "offline"},
                                     {tarn::NetworkReachability::ViaCarrierDataNetwork, "online"},
                                     {tarn::NetworkReachability::ViaLocalAreaNetwork, "online"}};
    json check = {{"type", "CheckNetworkConnection"},
                  {"fields", {{"_onOffline", json::array({JournalCall("Note", "offline")})}, {"_onOnline", json::array({JournalCall("Note", "online")})}}}};
    json invoker = {{"type", "InvokeCallbackList"},
                    {"fields",
                     {{"_response",
                       json::array({{{"target", {{"object", "Root"}, {"component", "CheckNetworkConnection"}}},
                                     {"call", "_Inspector_CheckNetworkConnect"}}})}}}};
    tarn::GameObject* root = Spawn(json::array({check, invoker}));
    ASSERT_NE(root, nullptr);
    auto* journal = root->GetComponent<TestJournal>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ran);
        // Entries pile up across cases, so the exact comparison below needs an empty journal.
        journal->entries.clear();
        if (c.reachability) tarn::Application::Of(runtime).SetInternetReachability(*c.reachability);
        root->GetComponent<Tarn_GameEvent::InvokeCallbackList>()->InvokeEvents();
        EXPECT_EQ(journal->Texts(), std::vector<std::string>{c.ran});
    }
}

TEST_F(CheckNetworkConnectionTest, AnUnsetListIsSkipped) {
    tarn::GameObject* root = Spawn(json::array({{{"type", "CheckNetworkConnection"}}}));
    ASSERT_NE(root, nullptr);
    // Offline is chosen explicitly, so the component takes the branch whose list is unset and has
    // to pass over it.
    tarn::Application::Of(runtime).SetInternetReachability(tarn::NetworkReachability::NotReachable);
    root->GetComponent<CheckNetworkConnection>()->_Inspector_CheckNetworkConnect();
    EXPECT_TRUE(root->GetComponent<TestJournal>()->entries.empty());
}
