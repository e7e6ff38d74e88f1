/*
 * Plays the game's real popups through taps, the back key and simulated time, to check that the
 * authored content and the code agree. SetUp copies the content into a session and starts ads,
 * audio, a camera and the popup container in the order they depend on each other. Tests open a
 * popup with Open, find its parts by path, tap where they show on the screen, then read the popup
 * stack, the event counts, the saved values and the recorded ad or link requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/StageChoiceDataSO.h"
#include "Game/Popup/Extend/LevelCompletedPopup.h"
#include "Game/Popup/Extend/WrongPopup.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Game/RateUs/RateUsPopup.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/Ads/AdsFixture.h"

using namespace tarn::testing::content;
using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;
using Tarn_Popup::TarnPopup;
using Tarn_Popup::TarnPopupContainer;

namespace {

// TARN_SOURCE_DIR comes from the build, so the tests find the content whatever the working
// directory is.
const std::filesystem::path kContent = std::filesystem::path(TARN_SOURCE_DIR) / "content";
// Short enough that a saved level of 3 already means the whole list is finished.
constexpr int kLevels = 3;

// The game's own content (its popups, channels, saved values and sounds) in a session folder, with
// a level list of known length, the ad manager over the simulated network, the audio manager on the
// simulated device, a main camera and the popup container, laid out for the reference screen.
class ShippedPopupsTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        tarn::Log::SetStderrEnabled(false);
        // Existing files are overwritten, so the game's own content wins over whatever the base
        // fixture has written under the same names.
        std::filesystem::copy(kContent, session.folder() / "content",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        json levels = json::array();
        for (int i = 0; i < kLevels; ++i) levels.push_back({{"template", "Prefab/Popup/PopupGeneric"}});
        // Written after the copy, which would otherwise put the game's own list back. Only the
        // number of entries matters, so one small popup template stands in for each level.
        session.Write("Levels/LevelsContainer", Asset("LevelsContainerSO", {{"_levels", levels}}));
        tarn::Screen::Of(runtime()).SetProfile(tarn::DeviceProfile::Reference());
        // The platform's app service (links, network state), there from the start as in the game.
        tarn::Application::Of(runtime());
        // The simulated device has to be in place before the AudioManager prefab is instantiated
        // below, so the sounds go to it and can be counted.
        audio = &tarn::AudioSystem::Install(runtime(), std::make_unique<tarn::SimulatedAudioDevice>());
        // The flag is read here, ahead of LaunchReady, so a derived fixture has to set it before
        // calling this SetUp.
        if (!rewardedFills) config.Format(tarn::AdFormat::Rewarded).fillRate = {0};
        LaunchReady();
        tarn::GameObject* cameraObject = runtime().CreateGameObject("Main Camera", nullptr);
        // The tag marks this as the main camera for code that looks it up, and `camera` is kept
        // for turning world points into screen points.
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<tarn::Camera>();
        ASSERT_NE(session.Instantiate("Prefab/AudioManager"), nullptr) << session.Errors();
        ASSERT_NE(session.Instantiate("Prefab/TarnPopupContainer"), nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        container = TarnPopupContainer::Instance();
        ASSERT_NE(container, nullptr);
        // Two frames let the new objects start before a test opens a popup.
        Steps(2);
    }
    void TearDown() override { tarn::Log::SetStderrEnabled(true); }

    // Shows the popup and lets its opening animation end.
    TarnPopup& Open(const std::string& id) {
        container->Show(id);
        Seconds(0.5);
        // Looks through the whole stack instead of taking the last popup, because another may have
        // opened on top within the half second. After the final level, levels_done already covers
        // level_completed by now.
        for (const auto& popup : container->PopupsActive()) {
            if (popup && popup->PopupId() == id) return *popup;
        }
        // Records the failure and carries on. With an empty stack, at(0) below throws and ends the
        // test instead of returning a bad reference.
        ADD_FAILURE() << id << " did not open";
        return *container->PopupsActive().at(0);
    }

    // Paths start at the popup or at its panel, which every popup holds in a frame fitted to the
    // screen.
    tarn::GameObject& Part(TarnPopup& popup, const std::string& path) {
        // Tries the path as given, then inside the frame. So "Panel/NextButton" may resolve to
        // "Frame/Fit/Panel/NextButton". If neither exists, the popup's own object is returned
        // after the failure, so callers still hold a valid reference.
        tarn::Transform* found = popup.transform().Find(path);
        if (!found) found = popup.transform().Find("Frame/Fit/" + path);
        EXPECT_NE(found, nullptr) << popup.PopupId() << " has no " << path;
        return found ? found->gameObject() : popup.gameObject();
    }

    // Where the object's rectangle centre shows on the screen; for a receiver of taps, the pointer
    // there must reach it.
    tarn::Vector2 ScreenPointOf(tarn::GameObject& object, bool receives = true) {
        // Corners 0 and 2 are opposite each other, so their average is the centre of the
        // rectangle.
        auto corners = static_cast<tarn::RectTransform&>(object.transform()).worldCorners();
        tarn::Vector3 centre = (corners[0] + corners[2]) / 2;
        tarn::Vector2 screen = camera->WorldToScreenPoint(centre).xy();
        // Pass false for something that is only pointed at, such as a star. Otherwise a part
        // hidden under another one fails here, with its name, rather than as a tap that does
        // nothing.
        if (receives) {
            EXPECT_EQ(tarn::UiSystem::Of(runtime()).ReceiverAt(screen), &object) << object.name() << " is covered";
        }
        return screen;
    }

    // One frame handles the tap. Effects that take time, such as a fade or a delayed popup, need a
    // Seconds call afterwards.
    void Tap(TarnPopup& popup, const std::string& path) {
        tarn::Input::Of(runtime()).QueueTap(ScreenPointOf(Part(popup, path)));
        Steps(1);
    }

    // Counts the raises of a channel.
    int& Hear(const std::string& channel) {
        // Each counter has its own allocation, so the returned reference stays good when a later
        // call makes the vector grow. Tests that listen to two channels rely on this.
        counts.push_back(std::make_unique<int>(0));
        int& count = *counts.back();
        auto record = std::make_shared<GameEventData>("test", [&count](const GameEventPayload&) { ++count; });
        session.Asset<GameEventSO>(channel)->Subscribe(record);
        // Keeps the record alive in the fixture for as long as the counters it writes to.
        records.push_back(record);
        return count;
    }

    // Popup ids from the bottom to the top, with "gone" for an empty entry.
    std::vector<std::string> Stack() const {
        std::vector<std::string> ids;
        for (const auto& popup : container->PopupsActive()) ids.push_back(popup ? popup->PopupId() : "gone");
        return ids;
    }

    // Counts the played clips whose name contains `clip`. The total runs from the start of the
    // session, so callers compare it before and after an action.
    int Played(const std::string& clip) const {
        int times = 0;
        for (const auto& name : audio->PlayedClips()) times += name.find(clip) != std::string::npos;
        return times;
    }

    bool rewardedFills = true;
    tarn::SimulatedAudioDevice* audio = nullptr;
    tarn::Camera* camera = nullptr;
    TarnPopupContainer* container = nullptr;
    std::vector<std::unique_ptr<int>> counts;
    std::vector<std::shared_ptr<GameEventData>> records;
};

// One shipped popup, the paths of buttons to press in it, and whether the back key may close it.
struct PopupCase {
    const char* id;
    std::vector<std::string> buttons;
    bool closesOnBack;
};

class EveryShippedPopupTest : public ShippedPopupsTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(EveryShippedPopupTest, PopsInBlockingTheScreenAndFadesOutWhenClosed) {
    TarnPopup& popup = Open(GetParam().id);
    tarn::GameObject& panel = Part(popup, "Panel");
    auto* group = popup.GetComponent<tarn::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Open has waited half a second, so the opening scale and fade must have settled at 1 by now.
    EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(group->alpha(), 1, 1e-4);
    EXPECT_TRUE(group->blocksRaycasts());
    // The dim covers the whole screen, so nothing under the popup takes a tap.
    EXPECT_EQ(tarn::UiSystem::Of(runtime()).ReceiverAt({5, 5}), &Part(popup, "Dim"));

    container->HideLastPopup();
    EXPECT_FALSE(group->blocksRaycasts()) << "a closing popup lets taps through at once";
    // The stack entry goes and taps pass through at once, but the object stays active until the
    // fade ends, which takes at most 0.3 s.
    Seconds(0.3);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(Stack(), std::vector<std::string>{});

    // Opened again straight after closing: the fade-out in progress must not hide it.
    container->Show(GetParam().id);
    // Three frames are too few for the opening to finish, so the hide and the show that follow
    // catch both animations under way. The half second afterwards gives an old fade-out time to
    // end; if it were not cancelled, it would switch the reopened popup off.
    Steps(3);
    container->HideLastPopup();
    container->Show(GetParam().id);
    Seconds(0.5);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_NEAR(group->alpha(), 1, 1e-4);
}

// The popup is opened again for each button, because a click may close it or put another popup on
// top.
TEST_P(EveryShippedPopupTest, ButtonsShrinkWhilePressedAndClick) {
    for (const std::string& path : GetParam().buttons) {
        TarnPopup& popup = Open(GetParam().id);
        tarn::GameObject& button = Part(popup, path);
        const tarn::Vector2 at = ScreenPointOf(button);
        // Taken before the press, so the check below holds whether the sound comes on press or on
        // release, as long as it plays exactly once.
        const int clicks = Played("click");
        tarn::Input::Of(runtime()).QueuePointerDown(at);
        Steps(1);
        EXPECT_NEAR(button.transform().localScale().x, 0.9, 1e-4) << path;
        tarn::Input::Of(runtime()).QueuePointerUp(at);
        Steps(1);
        EXPECT_NEAR(button.transform().localScale().x, 1, 1e-4) << path;
        EXPECT_EQ(Played("click"), clicks + 1) << path;
        while (container->LastPopup()) container->HideLastPopup();
        // Lets the closing fade end before the next round opens the same popup.
        Seconds(0.3);
    }
}

// One key press and one frame. With a single popup open, a null last popup means that the key
// closed it.
TEST_P(EveryShippedPopupTest, TheBackKeyClosesOnlyPopupsThatLetIt) {
    Open(GetParam().id);
    tarn::Input::Of(runtime()).QueueKeyDown(tarn::Key::Back);
    Steps(1);
    EXPECT_EQ(container->LastPopup() == nullptr, GetParam().closesOnBack);
}

// The ids double as test names. The rate popup lists just its close button, since its rate button
// stays disabled until two stars are chosen.
INSTANTIATE_TEST_SUITE_P(
    Popups, EveryShippedPopupTest,
    ::testing::Values(PopupCase{"wrong", {"Panel/ContinueButton"}, false},
                      PopupCase{"second_chance", {"Panel/WatchButton", "Panel/ReplayButton"}, false},
                      PopupCase{"level_completed", {"Panel/NextButton"}, false},
                      PopupCase{"levels_done", {"Panel/HomeButton"}, true},
                      PopupCase{"settings",
                                {"Panel/Sound/Button", "Panel/Music/Button", "Panel/RateButton", "Panel/TermsButton",
                                 "Panel/CloseButton"},
                                true},
                      PopupCase{"rate", {"Panel/CloseButton"}, true},
                      PopupCase{"terms", {"Panel/LinkButton", "Panel/PrivacyButton", "Panel/CloseButton"}, true}),
    [](const auto& info) { return std::string(info.param.id); });

// The stage and filter going in, then how often each channel must be raised and which popups must
// be left open.
struct ContinueCase {
    const char* name;
    int stageIndex;
    bool filter;
    int secondChances;
    int replays;
    std::vector<std::string> stack;
};

class ShippedWrongPopupTest : public ShippedPopupsTest, public ::testing::WithParamInterface<ContinueCase> {
protected:
    void SetUp() override {
        // No rewarded video ever fills: only the filter can offer the paid retry.
        rewardedFills = false;
        // Runs after the flag is set, because the base SetUp reads it before the ads launch.
        ShippedPopupsTest::SetUp();
    }
};

// Stage and filter are set before the popup opens, and the two counters tell the branches apart: a
// retry raises the second-chance channel, a replay raises the other, and an offer raises neither
// but leaves second_chance on the stack.
TEST_P(ShippedWrongPopupTest, ContinueRetriesOffersTheSecondChanceOrReplays) {
    const ContinueCase& c = GetParam();
    session.Asset<StageChoiceDataSO>("Levels/StageChoiceData")->StageIndex = c.stageIndex;
    session.Asset<BoolVariableSO>("Variables/IsRewardAdsAvailableFilter")->In_SetValue(c.filter);
    int& secondChances = Hear("Events/OnSecondChanceClicked");
    int& replays = Hear("Events/OnReplayLevel");
    TarnPopup& wrong = Open("wrong");
    ASSERT_NE(dynamic_cast<WrongPopup*>(&wrong), nullptr);
    Tap(wrong, "Panel/ContinueButton");
    // Time for the wrong popup to fade out and for a popup that replaces it to open.
    Seconds(0.5);
    EXPECT_EQ(secondChances, c.secondChances);
    EXPECT_EQ(replays, c.replays);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_FALSE(wrong.gameObject().activeSelf());
}

// The first case has the filter on as well, yet no offer appears, so stage 0 is decided before the
// filter is looked at. The other two differ only in the filter: on offers the video, off replays.
INSTANTIATE_TEST_SUITE_P(
    Branches, ShippedWrongPopupTest,
    ::testing::Values(ContinueCase{"FirstStageIsAFreeRetry", 0, true, 1, 0, {}},
                      ContinueCase{"LaterStageWithTheFilterOffersTheVideo", 2, true, 0, 0, {"second_chance"}},
                      ContinueCase{"LaterStageWithNothingToOfferReplays", 2, false, 0, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The reward is tied to the ad closing, not to the tap. The count is still 0 while the video shows
// and becomes 1 after CloseAd, which also leaves the popup stack empty.
TEST_F(ShippedPopupsTest, WatchingTheVideoToTheEndGivesTheSecondChance) {
    int& secondChances = Hear("Events/OnSecondChanceClicked");
    int& replays = Hear("Events/OnReplayLevel");
    TarnPopup& offer = Open("second_chance");
    Tap(offer, "Panel/WatchButton");
    ASSERT_NE(network->CurrentFullscreenAd(), nullptr) << "the watch button asks for the rewarded video";
    EXPECT_EQ(secondChances, 0) << "nothing is given before the video closes";
    CloseAd();
    EXPECT_EQ(secondChances, 1);
    EXPECT_EQ(replays, 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{});
}

class NoRewardedVideoTest : public ShippedPopupsTest {
protected:
    // Same arrangement as for the wrong popup: the flag has to be set before the base SetUp reads
    // it.
    void SetUp() override {
        rewardedFills = false;
        ShippedPopupsTest::SetUp();
    }
};

// With no video to show, the watch button must not close the offer, or the player would be left
// without a choice. After a full second the popup is still there and its replay button works.
TEST_F(NoRewardedVideoTest, WithoutAVideoThePlayerCanStillReplay) {
    int& secondChances = Hear("Events/OnSecondChanceClicked");
    int& replays = Hear("Events/OnReplayLevel");
    TarnPopup& offer = Open("second_chance");
    Tap(offer, "Panel/WatchButton");
    Seconds(1);
    EXPECT_EQ(network->CurrentFullscreenAd(), nullptr);
    EXPECT_EQ(Stack(), std::vector<std::string>{"second_chance"});
    Tap(offer, "Panel/ReplayButton");
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(secondChances, 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{});
}

// The win has already saved the next level (the game manager does it); NEXT only plays it.
TEST_F(ShippedPopupsTest, NextPlaysTheSavedNextLevelWithoutAdvancingItAgain) {
    // Level 1 is the state after the first win, where no interstitial comes in between, so the
    // channel is raised within the same frame as the tap. Both the live value and the stored
    // preference must still be 1 afterwards.
    auto* lastLevel = session.Asset<IntSaveAndLoadSO>("Saved/LastLevel");
    lastLevel->Save(1);
    int& nextLevels = Hear("Events/OnPlayNextLevel");
    TarnPopup& completed = Open("level_completed");
    ASSERT_NE(dynamic_cast<LevelCompletedPopup*>(&completed), nullptr);
    Tap(completed, "Panel/NextButton");
    EXPECT_EQ(nextLevels, 1);
    EXPECT_EQ(lastLevel->Variable(), 1);
    EXPECT_EQ(session.prefs()->GetInt("last_level", -1), 1);
    Seconds(0.5);
    EXPECT_EQ(Stack(), std::vector<std::string>{});
    EXPECT_FALSE(completed.gameObject().activeSelf());
}

// From the second win on, NEXT puts an interstitial between the levels; the next level comes
// when it is closed, and straight away while the cooldown runs.
TEST_F(ShippedPopupsTest, FromTheSecondWinNextShowsAnInterstitialFirstThenPlaysTheNextLevel) {
    // Level 2 of 3 is enough for an interstitial but short of the end, so levels_done does not
    // appear over the button.
    session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(2);
    int& nextLevels = Hear("Events/OnPlayNextLevel");
    TarnPopup& completed = Open("level_completed");
    Tap(completed, "Panel/NextButton");
    EXPECT_EQ(Requests("ShowInterstitial").size(), 1u);
    EXPECT_EQ(nextLevels, 0) << "not under the ad";
    // The event waits for the ad to close, so the count goes from 0 to 1 here and not at the tap.
    CloseAd();
    EXPECT_EQ(nextLevels, 1);
    Seconds(0.5);
    EXPECT_EQ(Stack(), std::vector<std::string>{});

    TarnPopup& again = Open("level_completed");
    Tap(again, "Panel/NextButton");
    // The request count stays at 1 while the event count goes up to 2, so the second tap went
    // straight on without an ad.
    EXPECT_EQ(Requests("ShowInterstitial").size(), 1u) << "the cooldown holds the next one back";
    EXPECT_EQ(nextLevels, 2);
}

// The saved level as the win left it: the one after the won level.
struct DanceCase {
    // `dancer` must be shown and `idle` hidden. `completedAll` is the stored flag, where -1 is the
    // default passed to GetInt and means that nothing was saved.
    int lastLevel;
    const char* dancer;
    const char* idle;
    std::vector<std::string> stack;
    int completedAll;
};

class ShippedLevelCompletedTest : public ShippedPopupsTest, public ::testing::WithParamInterface<DanceCase> {};

// The half second in Open outlasts the wait before levels_done, so on the last level both popups
// are already on the stack. The dance is drawn at random, so the test accepts any of the four
// names.
TEST_P(ShippedLevelCompletedTest, TheDancerFollowsProgressAndTheLastLevelCelebrates) {
    const DanceCase& c = GetParam();
    session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(c.lastLevel);
    TarnPopup& completed = Open("level_completed");
    tarn::GameObject& dancer = Part(completed, c.dancer);
    EXPECT_TRUE(dancer.activeSelf());
    EXPECT_FALSE(Part(completed, c.idle).activeSelf());
    auto* skeleton = dancer.GetComponent<tarn::SkeletonGraphic>();
    // A missing component or a skeleton that did not load stops the test here, before its
    // animation state is used.
    ASSERT_TRUE(skeleton && skeleton->valid());
    ASSERT_NE(skeleton->AnimationState()->GetCurrent(0), nullptr);
    const std::string dance(skeleton->AnimationState()->GetCurrent(0)->GetAnimation().Name());
    EXPECT_TRUE(dance == "dance_1" || dance == "dance_2" || dance == "happy" || dance == "wave") << dance;
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(session.prefs()->GetInt("completed_all_levels", -1), c.completedAll);
}

// Levels 1 and 2 of 3 show the first dancer and leave the flag unset. Level 3 equals the list
// length, so the second dancer comes on, the flag becomes 1 and levels_done opens.
INSTANTIATE_TEST_SUITE_P(Progress, ShippedLevelCompletedTest,
                         ::testing::Values(DanceCase{1, "Panel/DancerA", "Panel/DancerB", {"level_completed"}, -1},
                                           DanceCase{2, "Panel/DancerA", "Panel/DancerB", {"level_completed"}, -1},
                                           DanceCase{kLevels, "Panel/DancerB", "Panel/DancerA",
                                                     {"level_completed", "levels_done"}, 1}));

// The kid on the last panel jumps for joy, then waves on.
TEST_F(ShippedPopupsTest, TheLevelsDoneKidCheersThenWaves) {
    // The saved level equals the list length, which is what makes the level-completed popup bring
    // up levels_done by itself.
    session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(kLevels);
    Open("level_completed");
    ASSERT_EQ(Stack(), (std::vector<std::string>{"level_completed", "levels_done"}));
    TarnPopup& done = *container->LastPopup();
    auto* kid = Part(done, "Panel/Kid").GetComponent<tarn::SkeletonGraphic>();
    ASSERT_TRUE(kid && kid->valid());
    // Reads the current track afresh on each call, so the same check works before and after the
    // change of animation.
    auto playing = [&] { return std::string(kid->AnimationState()->GetCurrent(0)->GetAnimation().Name()); };
    EXPECT_EQ(playing(), "happy");
    Seconds(3);
    EXPECT_EQ(playing(), "wave");
}

// The button belongs to the top popup, yet level_completed below it has to close as well, so an
// ordinary hide of the last popup would not be enough.
TEST_F(ShippedPopupsTest, HomeOnTheLevelsDonePopupClosesEveryPopup) {
    session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(kLevels);
    Open("level_completed");
    ASSERT_EQ(Stack(), (std::vector<std::string>{"level_completed", "levels_done"}));
    Tap(*container->LastPopup(), "Panel/HomeButton");
    EXPECT_EQ(Stack(), std::vector<std::string>{});
}

// `name` picks the panel part and the channel, `saved` is the asset path, `key` the preference it
// is stored under, and `before` the value to start from, 1 for on.
struct SwitchCase {
    const char* name;
    const char* saved;
    const char* key;
    int before;
};

class ShippedSettingsTest : public ShippedPopupsTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Music has a source of its own. For sound, the first pooled source speaks for the pool, so
    // the pool must not be empty.
    bool Muted(const std::string& name) {
        auto* audioManager = Tarn_Audio::AudioManager::Instance();
        if (name == "Music") return audioManager->Bgm()->mute();
        return audioManager->ListAudioSourcePool().front()->mute();
    }
};

// Starting from 1, the first tap stores 0, raises the channel once, swaps the icons and mutes; the
// second stores 1 and unmutes. The cases that start from 0 go the other way round, so both
// directions are covered from both states.
TEST_P(ShippedSettingsTest, TheSwitchFlipsTheSavedValueItsIconAndTheSound) {
    const SwitchCase& c = GetParam();
    const std::string name = c.name;
    // Saved before the panel opens, because the icon is compared with this value right after
    // opening.
    session.Asset<IntSaveAndLoadSO>(c.saved)->Save(c.before);
    int& changes = Hear(name == "Sound" ? "Events/OnSoundChanged" : "Events/OnMusicChanged");
    TarnPopup& settings = Open("settings");
    // Checks both icons, so showing the two together or neither of them fails as well.
    auto iconsShow = [&](int on) {
        return Part(settings, "Panel/" + name + "/Button/On").activeSelf() == (on == 1) &&
               Part(settings, "Panel/" + name + "/Button/Off").activeSelf() == (on != 1);
    };
    EXPECT_TRUE(iconsShow(c.before)) << "the icon shows the saved value when the panel opens";

    Tap(settings, "Panel/" + name + "/Button");
    const int after = c.before == 1 ? 0 : 1;
    EXPECT_EQ(session.prefs()->GetInt(c.key, -1), after);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(iconsShow(after));
    EXPECT_EQ(Muted(name), after == 0);

    Tap(settings, "Panel/" + name + "/Button");
    EXPECT_EQ(session.prefs()->GetInt(c.key, -1), c.before);
    EXPECT_EQ(Muted(name), c.before == 0);
}

// The starting value goes into the test name, as in SoundOn and SoundOff, because the names within
// a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Switches, ShippedSettingsTest,
                         ::testing::Values(SwitchCase{"Sound", "Saved/Sound", "sound_on", 1},
                                           SwitchCase{"Sound", "Saved/Sound", "sound_on", 0},
                                           SwitchCase{"Music", "Saved/Music", "music_on", 1},
                                           SwitchCase{"Music", "Saved/Music", "music_on", 0}),
                         [](const auto& info) {
                             return std::string(info.param.name) + (info.param.before ? "On" : "Off");
                         });

TEST_F(ShippedPopupsTest, SettingsOpensTheRateAndTermsPanelsOnTop) {
    TarnPopup& settings = Open("settings");
    Tap(settings, "Panel/RateButton");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"settings", "rate"}));
    // The rate panel is closed and faded out first. While it is open it lies over the settings,
    // and Tap would report the terms button as covered.
    container->HideLastPopup();
    Seconds(0.3);
    Tap(settings, "Panel/TermsButton");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"settings", "terms"}));
}

// The pointer only has to hover for a star to be chosen. Star 0 lights one and keeps the button
// off; star 3 lights four and turns it on.
TEST_F(ShippedPopupsTest, StarsLightUnderThePointerAndRateOpensTheStore) {
    TarnPopup& rate = Open("rate");
    ASSERT_NE(dynamic_cast<RateUsPopup*>(&rate), nullptr);
    auto lit = [&] {
        std::string stars;
        for (int i = 0; i < 5; ++i) {
            // The alpha of the light image tells whether a star is lit, and halfway is the
            // dividing line.
            tarn::Color color = Part(rate, "Panel/Stars/Star" + std::to_string(i) + "/Light").GetComponent<tarn::UiImage>()->color();
            stars += color.a > 0.5f ? '*' : '.';
        }
        return stars;
    };
    auto* button = Part(rate, "Panel/RateButton").GetComponent<tarn::Button>();
    EXPECT_EQ(lit(), ".....") << "no rating chosen yet";
    EXPECT_FALSE(button->interactable());

    // The star is only pointed at, so the check that it receives taps is switched off.
    tarn::Input::Of(runtime()).QueuePointerMove(ScreenPointOf(Part(rate, "Panel/Stars/Star0"), false));
    Steps(1);
    EXPECT_EQ(lit(), "*....");
    EXPECT_FALSE(button->interactable()) << "one star does not rate";

    tarn::Input::Of(runtime()).QueuePointerMove(ScreenPointOf(Part(rate, "Panel/Stars/Star3"), false));
    Steps(1);
    EXPECT_EQ(lit(), "****.");
    EXPECT_TRUE(button->interactable());

    // Away from the stars the choice stays.
    tarn::Input::Of(runtime()).QueuePointerMove(ScreenPointOf(Part(rate, "Panel/RateButton")));
    Steps(1);
    EXPECT_EQ(lit(), "****.");
    // The tap is made with the pointer resting on the button, so it also shows that moving there
    // did not change the rating or disable the button.
    Tap(rate, "Panel/RateButton");
    const auto& requests = tarn::Application::Of(runtime()).urlRequests();
    ASSERT_EQ(requests.size(), 1u);
    // A search that starts at the end position 0 can match only at the very front, so this tests
    // the prefix.
    EXPECT_EQ(requests[0].url.rfind("https://", 0), 0u) << requests[0].url;
    EXPECT_EQ(Stack(), std::vector<std::string>{});
}

// The three links are tapped without reopening the panel, so opening one must leave it in place.
// The requests pile up in tap order.
TEST_F(ShippedPopupsTest, TheTermsPanelOpensItsHttpsLinksAndCloses) {
    TarnPopup& terms = Open("terms");
    Tap(terms, "Panel/LinkButton");
    Tap(terms, "Panel/PrivacyButton");
    Tap(terms, "Panel/AdPartnerLink");
    const auto& requests = tarn::Application::Of(runtime()).urlRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.url.rfind("https://", 0), 0u) << request.url;
        EXPECT_TRUE(request.accepted);
    }
    // Neighbouring links must differ, which catches one address being authored on two buttons in a
    // row.
    EXPECT_NE(requests[0].url, requests[1].url);
    EXPECT_NE(requests[1].url, requests[2].url);
    Tap(terms, "Panel/CloseButton");
    EXPECT_EQ(Stack(), std::vector<std::string>{});
    Seconds(0.3);
    EXPECT_FALSE(terms.gameObject().activeSelf());
}

}  // namespace

namespace {

// Offline, the terms panel says it cannot open its links instead of offering them; back online,
// the next opening offers them again.
TEST_F(ShippedPopupsTest, OfflineTheTermsPanelSaysSoInsteadOfOfferingLinks) {
    tarn::Application& application = tarn::Application::Of(runtime());
    const std::vector<std::string> links = {"Panel/LinkButton", "Panel/PrivacyButton", "Panel/AdPartnerLink"};
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        application.SetInternetReachability(offline ? tarn::NetworkReachability::NotReachable
                                                    : tarn::NetworkReachability::ViaCarrierDataNetwork);
        TarnPopup& terms = Open("terms");
        // A link is on exactly when the note below is off, so the panel must show one or the
        // other.
        for (const std::string& link : links) EXPECT_EQ(Part(terms, link).activeSelf(), !offline) << link;
        EXPECT_EQ(Part(terms, "Panel/OfflineNote").activeSelf(), offline);
        // Closed and faded out so that the next pass is a real opening.
        container->HideLastPopup();
        Seconds(0.3);
    }
}

}  // namespace
