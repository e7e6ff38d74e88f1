/*
 * Asks for the notification permission through a component and checks the log line that each
 * outcome produces. The permission service decides the outcome, set up either directly by the test
 * or from a settings document in the content folder. Each test clears the log just before asking,
 * so that only lines from that ask are compared.
 */
#include "Utility/UserAgreement/AndroidPermissionPostNotifcations.h"

#include <string>
#include <vector>

#include "game/GameContentFixture.h"
#include "engine/core/Log.h"
#include "engine/device/PermissionService.h"

namespace game_test {
namespace {

using json = nlohmann::json;
using tarn::PermissionAnswer;

constexpr const char* kName = "android.permission.POST_NOTIFICATIONS";

// The fragment leaves out the first letter so that it matches both "permission granted!!" and the
// lines with "Permission" in capitalised form.
std::vector<std::string> PermissionLines() {
    std::vector<std::string> lines;
    for (const auto& entry : tarn::Log::Entries()) {
        if (entry.text.find("ermission") != std::string::npos) lines.push_back(entry.text);
    }
    return lines;
}

class AndroidPermissionTest : public GameContentFixture {
protected:
    AndroidPermissionPostNotifcations* SpawnAsker() {
        return Spawn(json::array({{{"type", "AndroidPermissionPostNotifcations"}}}))
            ->GetComponent<AndroidPermissionPostNotifcations>();
    }
};

// Asks twice per case, because the first answer decides whether the second ask prompts. A grant is
// then already held, a plain denial prompts again, and "don't ask again" repeats its line without
// a new prompt.
TEST_F(AndroidPermissionTest, EachAnswerLogsItsLineAndALaterAskFollowsTheOutcome) {
    struct Case {
        const char* name;
        bool heldAtStart;
        PermissionAnswer answer;
        std::vector<std::string> firstAsk;
        std::vector<std::string> secondAsk;
        std::size_t prompts;  // after both asks
    };
    const std::string granted = std::string(kName) + " PermissionCallbacks_PermissionGranted";
    const std::string denied = std::string(kName) + " PermissionCallbacks_PermissionDenied";
    const std::string blocked = std::string(kName) + " PermissionDeniedAndDontAskAgain";
    // The first case sets the answer to Denied although the permission is held, so any prompt
    // would show up as a wrong line as well as in the count of 0.
    const std::vector<Case> cases = {
        {"already granted", true, PermissionAnswer::Denied, {"permission granted!!"}, {"permission granted!!"}, 0},
        {"granted at the prompt", false, PermissionAnswer::Granted, {granted}, {"permission granted!!"}, 1},
        {"denied asks again", false, PermissionAnswer::Denied, {denied}, {denied}, 2},
        {"don't ask again is kept", false, PermissionAnswer::DeniedAndDontAskAgain, {blocked}, {blocked}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case keeps grants, remembered refusals and the prompt count from
        // carrying over.
        tarn::PermissionService& service = runtime.SetService(std::make_unique<tarn::PermissionService>());
        service.SetAnswer(c.answer);
        if (c.heldAtStart) service.Grant(kName);
        AndroidPermissionPostNotifcations* asker = SpawnAsker();
        tarn::Log::ClearEntries();
        asker->OnAskRequst();
        EXPECT_EQ(PermissionLines(), c.firstAsk);
        tarn::Log::ClearEntries();
        asker->OnAskRequst();
        EXPECT_EQ(PermissionLines(), c.secondAsk);
        // The count covers both asks: a plain denial gives 2, a grant at the prompt gives 1.
        EXPECT_EQ(service.prompts().size(), c.prompts);
    }
}

TEST_F(AndroidPermissionTest, StateComesFromTheContentSettings) {
    // The granted list names only the camera permission, so the notification ask still gets the
    // configured answer, while the camera check at the end shows that the list was read too.
    Write("device/Permissions.json", json{{"kind", "asset"},
                                          {"type", "PermissionSettings"},
                                          {"fields", {{"answer", "DeniedAndDontAskAgain"}, {"granted", {"android.permission.CAMERA"}}}}});
    Library();
    AndroidPermissionPostNotifcations* asker = SpawnAsker();
    tarn::Log::ClearEntries();
    asker->OnAskRequst();
    EXPECT_EQ(PermissionLines(), std::vector<std::string>{std::string(kName) + " PermissionDeniedAndDontAskAgain"});
    EXPECT_TRUE(tarn::PermissionService::Of(runtime).HasUserAuthorizedPermission("android.permission.CAMERA"));
}

TEST_F(AndroidPermissionTest, BrokenSettingsAreReportedAndTheDefaultsApply) {
    // "Maybe" is not an accepted answer, so a content error is expected and the ask ends as
    // granted, the default.
    Write("device/Permissions.json", json{{"kind", "asset"}, {"type", "PermissionSettings"}, {"fields", {{"answer", "Maybe"}}}});
    Library();
    AndroidPermissionPostNotifcations* asker = SpawnAsker();
    tarn::Log::ClearEntries();
    asker->OnAskRequst();
    EXPECT_FALSE(Library().errors().empty());
    // Only the last line is compared, so an earlier line that happens to contain the fragment,
    // such as one naming Permissions.json, does not matter.
    EXPECT_EQ(PermissionLines().back(), std::string(kName) + " PermissionCallbacks_PermissionGranted");
}

}  // namespace
}  // namespace game_test
