/*
 * Checks how links are opened and which device settings an application starts with. A link passes
 * through an address check, each request is recorded with its verdict and reason, and a refusal
 * also leaves one warning in the log. When launching is switched on, an accepted link goes to an
 * opener program as a separate process, so the tests wait for the openers before they look at what
 * was written. Settings belong to a runtime, and each lookup with that runtime reaches the same
 * ones.
 */
#include "engine/device/Application.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/TempFolder.h"

namespace {

using tarn::Application;

struct UrlCase {
    const char* url;
    bool accepted;
};

class ApplicationUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ApplicationUrlTest, TakesOnlyWebAndStoreLinksAndRecordsEveryRequest) {
    const UrlCase& c = GetParam();
    Application application;
    EXPECT_EQ(application.OpenURL(c.url), c.accepted);
    // A refused address is recorded just like an accepted one, and its reason is empty exactly
    // when it was accepted.
    ASSERT_EQ(application.urlRequests().size(), 1u);
    const Application::UrlRequest& request = application.urlRequests()[0];
    EXPECT_EQ(request.url, c.url);
    EXPECT_EQ(request.accepted, c.accepted);
    EXPECT_EQ(request.reason.empty(), c.accepted) << request.reason;
}

// The scheme is matched without regard to case, and it must be followed by :// and some address. A
// semicolon may pass, but a space or control character anywhere refuses the link, as the pair
// ending in ;rm and ;rm -rf shows.
INSTANTIATE_TEST_SUITE_P(
    Urls, ApplicationUrlTest,
    ::testing::Values(UrlCase{"https://example.com", true}, UrlCase{"http://example.com/path?q=1#top", true},
                      UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"market://details?id=com.tarn.game", true},
                      UrlCase{"itms-apps://itunes.apple.com/app/id123", true},
                      UrlCase{"https://example.com/a?b=c;rm", true},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"http://x y", false}, UrlCase{"https://example.com/a?b=c;rm -rf", false},
                      UrlCase{"https://example.com/\n", false}, UrlCase{"https://example.com/\t", false},
                      UrlCase{"https://example.com/\x7f", false}, UrlCase{"", false}, UrlCase{"https://", false},
                      UrlCase{"http:example.com", false}, UrlCase{"ftp://example.com", false},
                      UrlCase{"mailto:a@example.com", false}, UrlCase{"-https://example.com", false},
                      UrlCase{" https://example.com", false}, UrlCase{"example.com", false},
                      UrlCase{"intent://scan/#Intent;scheme=zxing;end", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) {
        // Test names must be unique and may not hold punctuation, so the verdict and index stand
        // in for the address, as in Accepted0 or Refused6.
        return std::string(info.param.accepted ? "Accepted" : "Refused") + std::to_string(info.index);
    });

TEST(ApplicationTest, ARefusedLinkIsLoggedWithTheAddressItRefused) {
    struct Case {
        std::string url;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"javascript:alert(1)", "OpenURL refused 'javascript:alert(1)': scheme not allowed (http, https, market, itms-apps only)"},
        {"", "OpenURL refused '': empty address"},
        // A log entry stays one line, and a quote in the address cannot end the quoted address.
        {"https://example.com/\n[error] forged", "OpenURL refused 'https://example.com/\\x0a[error] forged': control character in address"},
        {"ftp://it's", "OpenURL refused 'ftp://it\\x27s': scheme not allowed (http, https, market, itms-apps only)"},
        {"ftp://" + std::string(300, 'a'), "OpenURL refused 'ftp://" + std::string(194, 'a') + "...': scheme not allowed (http, https, market, itms-apps only)"},
    };
    for (const Case& c : cases) {
        // Entries are shared by the whole process, so they are emptied for each case to make the
        // count of one meaningful.
        tarn::Log::ClearEntries();
        Application application;
        EXPECT_FALSE(application.OpenURL(c.url));
        const std::vector<tarn::LogEntry> entries = tarn::Log::Entries();
        ASSERT_EQ(entries.size(), 1u) << c.url;
        EXPECT_EQ(entries[0].level, tarn::LogLevel::Warning);
        EXPECT_EQ(entries[0].text, c.line);
    }
}

TEST(ApplicationTest, DefaultsRecordOnlyReachableSixtyFrames) {
    tarn::Runtime runtime;
    Application& application = Application::Of(runtime);
    EXPECT_EQ(&Application::Of(runtime), &application);
    // Launching is off unless asked for, so by default an accepted link is recorded and no program
    // is started.
    EXPECT_FALSE(application.launchUrls());
    EXPECT_EQ(application.internetReachability(), tarn::NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_EQ(application.targetFrameRate(), 60);
    application.SetTargetFrameRate(30);
    application.SetInternetReachability(tarn::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::Of(runtime).targetFrameRate(), 30);
    EXPECT_EQ(Application::Of(runtime).internetReachability(), tarn::NetworkReachability::NotReachable);
}

// The opener is a recorder tool: with a shell in between, the metacharacters would split or run
// the address; started directly it arrives as one argument, byte for byte.
TEST(ApplicationTest, LaunchPassesTheAddressAsOneArgumentWithoutShell) {
    tarn::testing::TempFolder folder;
    const std::filesystem::path out = folder / "args.txt";
    const std::filesystem::path marker = folder / "ran";
    // The opener inherits the environment as it is when started, so the variable has to be set
    // before OpenURL.
    ASSERT_EQ(setenv("TARN_RECORD_ARGS_OUT", out.c_str(), 1), 0);
    // A real space would be refused, so ${IFS} takes its place: a shell would expand it and create
    // the marker file, by way of the semicolon or the $( ) part.
    const std::string url = "https://example.com/a?b=c;touch${IFS}" + marker.string() + "&x=$(touch${IFS}" +
                            marker.string() + ")|`id`'\"";
    Application application;
    application.SetLaunchUrls(true);
    application.SetUrlOpener(std::string(TARN_TOOLS_DIR) + "/tool_record_args");
    EXPECT_TRUE(application.OpenURL(url));
    // The opener runs on its own, and without this wait the output could be read before it is
    // written.
    application.WaitForOpeners();
    unsetenv("TARN_RECORD_ARGS_OUT");
    // The leading 1 is the number of arguments received, which shows that the address was not
    // split.
    EXPECT_EQ(tarn::testing::ReadFileBytes(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ApplicationTest, RefusedAddressStartsNothingAndMissingOpenerIsRefused) {
    tarn::testing::TempFolder folder;
    const std::filesystem::path out = folder / "args.txt";
    ASSERT_EQ(setenv("TARN_RECORD_ARGS_OUT", out.c_str(), 1), 0);
    Application application;
    application.SetLaunchUrls(true);
    application.SetUrlOpener(std::string(TARN_TOOLS_DIR) + "/tool_record_args");
    EXPECT_FALSE(application.OpenURL("file:///etc/passwd"));
    // Waiting matters here too: an opener started by mistake might not have written its file yet,
    // and the check for its absence would pass too early.
    application.WaitForOpeners();
    unsetenv("TARN_RECORD_ARGS_OUT");
    EXPECT_FALSE(std::filesystem::exists(out));

    // The address below is acceptable, so the refusal can come only from the failed start.
    application.SetUrlOpener((folder / "no-such-opener").string());
    EXPECT_FALSE(application.OpenURL("https://example.com"));
    ASSERT_EQ(application.urlRequests().size(), 2u);
    // Index 1, because the refused file address already took the first record.
    EXPECT_FALSE(application.urlRequests()[1].accepted);
    EXPECT_NE(application.urlRequests()[1].reason.find("could not start"), std::string::npos);
}

}  // namespace
