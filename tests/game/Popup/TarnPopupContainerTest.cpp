/*
 * Drives a popup container and its helper components through direct calls, simulated clicks and
 * the back key, then checks which popups are open and in what order the callbacks ran. The fixture
 * writes popup templates and a shared trail asset into a content session, instantiates one
 * container from them and steps the runtime by hand. Event lists in those templates append text to
 * the trail, so a test can compare popup and container events in a single sequence. Two tests at
 * the end leave the fixture aside: one runs the helpers with no container present, the other loads
 * the shipped content.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Game/Popup/Base/TarnPopup.h"
#include "Game/Popup/Base/TarnPopupUtility/ButtonCloseLastPopup.h"
#include "Game/Popup/Base/TarnPopupUtility/CloseLastPopup.h"
#include "Game/Popup/Base/TarnPopupUtility/OpenTarnPopup.h"
#include "Game/Popup/Base/TarnPopupUtility/TarnPopupOpen.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "engine/device/Input.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;
using Tarn_Popup::TarnPopup;
using Tarn_Popup::TarnPopupContainer;

namespace popup_test {

// One trail for every popup and the container, so the order across them shows.
class PopupTrail : public tarn::DataAsset {
    TARN_REFLECTABLE;

public:
    // Reached from the templates' event lists through reflection, not only from C++, so entries
    // land in the order in which the events fire.
    void Note(const std::string& text) { texts.push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace popup_test

// The operation name registered here has to match the one that the JSON helper Note() puts into
// its call entries, since the two are tied only by that string.
TARN_REFLECT(popup_test::PopupTrail, "PopupTrail") { type.Operation("Note", &popup_test::PopupTrail::Note); }

namespace {

// Builds the data for a callback entry; nothing is recorded until the event holding it fires. The
// asset name must equal the one SetUp writes the trail under.
json Note(const std::string& text) { return Call(AssetRef("Trail"), "Note", text); }

class PopupStackTest : public ::testing::Test {
protected:
    // Popups "a", "b" (the back key leaves it open), "c" (active template, hides itself) and two
    // templates with the id "twin".
    void SetUp() override {
        session.Write("Trail", Asset("PopupTrail"));
        WritePopup("A", "a", false, false);
        WritePopup("B", "b", true, false);
        WritePopup("C", "c", false, true, true);
        WritePopup("Twin1", "twin", false, false);
        WritePopup("Twin2", "twin", false, false);
        json templates = json::array();
        // The array keeps this order, so Twin1 stands before Twin2. The case about a shared id
        // depends on that.
        for (const char* name : {"A", "B", "C", "Twin1", "Twin2"}) templates.push_back({{"template", std::string("Prefab/Popup/") + name}});
        // The helpers sit on the same object as the container, which lets tests fetch them with
        // container->GetComponent. The container's own events are noted separately from the
        // popups', so the trail shows which of the two runs first.
        session.Write("Prefab/Popups",
                      Template(Node("Popups", {Component("TarnPopupContainer", {{"popupsPrefab", templates},
                                                                                {"_onShowPopupEvent", {Note("container show")}},
                                                                                {"_onHidePopupEvent", {Note("container hide")}}}),
                                               Component("BackButton", {{"_onNoPopupOpenEvent", {Note("no popup")}}}),
                                               Component("TarnPopupOpen", {{"popupId", "a"}, {"delayedOpen", 0.5}}),
                                               Component("OpenTarnPopup", {{"_popupId", "b"}}),
                                               Component("CloseLastPopup")})));
        tarn::GameObject* made = session.Instantiate("Prefab/Popups");
        ASSERT_NE(made, nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        container = made->GetComponent<TarnPopupContainer>();
        ASSERT_EQ(TarnPopupContainer::Instance(), container);
        trail = session.Asset<popup_test::PopupTrail>("Trail");
        Step();
    }

    // The name and the id differ on purpose: Show and Hide take the id, while the trail and
    // Stack() report the name. Running "show a" therefore notes "show A" and puts "A" on the
    // stack.
    void WritePopup(const std::string& name, const std::string& id, bool preventBack, bool hidesItself, bool active = false) {
        json hide = {Note("hide " + name)};
        // The note comes first in the hide list and the deactivation, if asked for, second.
        // Without hidesItself nothing in the list switches the object off, so it stays active
        // after being hidden.
        if (hidesItself) hide.push_back(Call({{"object", name}}, "SetActive", false));
        json root = Node(name, {Component("TarnPopup", {{"popupId", id},
                                                       {"prevBackClicked", preventBack},
                                                       {"onStartEvent", {Note("start " + name)}},
                                                       {"onShowEvent", {Note("show " + name)}},
                                                       {"onHideEvent", hide}})});
        root["active"] = active;
        session.Write("Prefab/Popup/" + name, Template(root));
    }

    // Each frame lasts 1/60 s whatever the real time, so delays can be counted in frames: 30 steps
    // make 0.5 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session.runtime().Step(1 / 60.0);
    }
    // Runs "show X", "hide X", "hidedata X" or "last" on the container.
    void Run(const std::string& operation) {
        // For "last" no id follows, so id stays empty and is not used. An unknown verb fails the
        // test but does not stop it.
        std::istringstream words(operation);
        std::string verb, id;
        words >> verb >> id;
        if (verb == "show") container->Show(id);
        else if (verb == "hide") container->Hide(id);
        else if (verb == "hidedata") container->Hide(id, Tarn_GameEvent::GameEventPayload::Box(7));
        else if (verb == "last") container->HideLastPopup();
        else ADD_FAILURE() << operation;
    }
    // Lists object names from the bottom of the stack to the top. An entry that tests false is
    // reported as "gone" instead of being dereferenced.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& popup : container->PopupsActive()) names.push_back(popup ? popup->gameObject().name() : "gone");
        return names;
    }
    // Counts closed popups as well, because a popup remains a child of the container after it is
    // hidden.
    std::size_t Created() const { return container->gameObject().children().size(); }

    ContentSession session;
    TarnPopupContainer* container = nullptr;
    popup_test::PopupTrail* trail = nullptr;
};

// Operations use the syntax of Run(), the stack is listed bottom to top, and the trail must match
// in full, not just contain the given notes. The name becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
struct StackCase {
    const char* name;
    std::vector<std::string> operations;
    std::vector<std::string> stack;
    std::vector<std::string> trail;
};

class PopupStackOrderTest : public PopupStackTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(PopupStackOrderTest, ShowsAndHidesKeepALastInFirstOutStack) {
    const StackCase& c = GetParam();
    // No frame is stepped between operations, so the expected trails hold show and hide notes but
    // no "start" notes.
    for (const auto& operation : c.operations) Run(operation);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(trail->texts, c.trail);
}

// In the case that moves a popup, the stack goes from A to A, B and then to B, A; the third show
// fires both show events again although A was already open. Two "last" operations then close A
// before B. Hiding with a payload still fires the popup's own hide event but leaves out the
// container's.
INSTANTIATE_TEST_SUITE_P(
    Operations, PopupStackOrderTest,
    ::testing::Values(
        StackCase{"TwoShowsStack", {"show a", "show b"}, {"A", "B"}, {"show A", "container show", "show B", "container show"}},
        StackCase{"ShowingTheTopAgainDoesNothing", {"show a", "show a"}, {"A"}, {"show A", "container show"}},
        StackCase{"ShowingALowerPopupMovesItToTheTop",
                  {"show a", "show b", "show a"},
                  {"B", "A"},
                  {"show A", "container show", "show B", "container show", "show A", "container show"}},
        StackCase{"ClosingTheMovedTopLeavesThePopupBeneath",
                  {"show a", "show b", "show a", "last", "last"},
                  {},
                  {"show A", "container show", "show B", "container show", "show A", "container show", "hide A", "container hide",
                   "hide B", "container hide"}},
        StackCase{"HideByIdTakesItFromTheMiddle", {"show a", "show b", "hide a"}, {"B"},
                  {"show A", "container show", "show B", "container show", "hide A", "container hide"}},
        StackCase{"HideWithDataSkipsTheContainerEvent", {"show a", "hidedata a"}, {}, {"show A", "container show", "hide A"}},
        StackCase{"HidingWhatIsNotOpenDoesNothing", {"hide a", "last", "show a", "hide b"}, {"A"}, {"show A", "container show"}},
        StackCase{"IdsAreCaseSensitive", {"show A", "show wrong"}, {}, {}},
        StackCase{"TheFirstTemplateOfAnIdWins", {"show twin"}, {"Twin1"}, {"show Twin1", "container show"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupStackTest, PopupsAreMadeOnFirstUseUnderTheContainerAndReused) {
    EXPECT_EQ(Created(), 0u);
    Run("show x");
    EXPECT_EQ(Created(), 0u) << "an unknown id creates nothing";
    Run("show a");
    ASSERT_EQ(Created(), 1u);
    TarnPopup* first = container->LastPopup();
    EXPECT_EQ(&first->transform().parent()->gameObject(), &container->gameObject());
    EXPECT_TRUE(first->gameObject().activeSelf()) << "showing activates the popup";
    Run("last");
    EXPECT_TRUE(first->gameObject().activeSelf()) << "hiding leaves the object to the hide callbacks";
    // This frame lets the start event fire before the popup is shown again, so the count at the
    // end would expose a second start on reuse.
    Step();
    Run("show a");
    Step();
    EXPECT_EQ(container->LastPopup(), first);
    EXPECT_EQ(Created(), 1u);
    EXPECT_EQ(std::count(trail->texts.begin(), trail->texts.end(), "start A"), 1) << "onStartEvent runs once per instance";
}

// Children draw in order: the popup on top of the stack is the container's last child, also when it
// was made before the popups beneath it.
TEST_F(PopupStackTest, TheTopPopupIsDrawnOverThoseBeneath) {
    // B is created first and A second, which leaves A as the last child. Showing B again must
    // reorder the children, giving B index 1 of 2.
    for (const char* operation : {"show b", "last", "show a", "show b"}) Run(operation);
    ASSERT_EQ(Stack(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(container->LastPopup()->transform().GetSiblingIndex(), static_cast<int>(Created()) - 1);
}

TEST_F(PopupStackTest, AnInactiveTemplateStartsAfterItsFirstShowAndAnActiveOneWhenMade) {
    Run("show a");
    EXPECT_EQ(trail->texts, (std::vector<std::string>{"show A", "container show"}));
    // Show fires its events at once, whereas the start event of this popup waits for the next
    // frame.
    Step();
    EXPECT_EQ(trail->texts.back(), "start A");
    Run("show c");
    Step();
    // The trail already holds the three notes from A, so only the last three entries belong to C.
    EXPECT_EQ(std::vector<std::string>(trail->texts.end() - 3, trail->texts.end()),
              (std::vector<std::string>{"show C", "container show", "start C"}));
    Run("hide c");
    EXPECT_FALSE(container->transform().Find("C")->gameObject().activeSelf()) << "its hide list deactivates it";
}

TEST_F(PopupStackTest, TheConditionReadsWhetherAPopupIsOpen) {
    const Tarn_Conditions_Inspector_Game::ITypeCondition<bool>& condition = *container;
    EXPECT_FALSE(condition.ValueCondition());
    Run("show a");
    Run("show b");
    EXPECT_TRUE(condition.ValueCondition());
    // A is still open beneath B, so the condition has to stay true until the next close empties
    // the stack.
    Run("hide b");
    EXPECT_TRUE(condition.ValueCondition());
    Run("last");
    EXPECT_FALSE(condition.ValueCondition());
    Run("show a");
    // The object is destroyed without going through Hide, so the condition must cope with a popup
    // that vanished while it was open.
    session.runtime().Destroy(&container->LastPopup()->gameObject());
    Step();
    EXPECT_FALSE(condition.ValueCondition()) << "a destroyed popup counts as absent";
}

// The popups to open are given as ids, the expected stack as object names, bottom to top.
struct BackCase {
    const char* name;
    std::vector<std::string> open;
    std::vector<std::string> stackAfter;
    bool noPopupEvent;
};

class PopupBackKeyTest : public PopupStackTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PopupBackKeyTest, TheBackKeyClosesTheTopUnlessItForbidsIt) {
    const BackCase& c = GetParam();
    for (const auto& id : c.open) Run("show " + id);
    // Drops the notes from opening, so the count below sees only what the key press caused.
    trail->texts.clear();
    tarn::Input::Of(session.runtime()).QueueKeyDown(tarn::Key::Back);
    Step();
    EXPECT_EQ(Stack(), c.stackAfter);
    EXPECT_EQ(std::count(trail->texts.begin(), trail->texts.end(), "no popup"), c.noPopupEvent ? 1 : 0);
    // A second frame with no new key press shows that the first press is not handled again.
    Step();
    EXPECT_EQ(Stack(), c.stackAfter) << "one press, one close";
}

// With B beneath A, the key closes A and leaves B. With B on top, its prevBackClicked flag keeps
// both open, and the no-popup event fires just as it does for an empty stack.
INSTANTIATE_TEST_SUITE_P(Stacks, PopupBackKeyTest,
                         ::testing::Values(BackCase{"NothingOpen", {}, {}, true},
                                           BackCase{"TopAllows", {"b", "a"}, {"B"}, false},
                                           BackCase{"TopForbids", {"a", "b"}, {"A", "B"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupStackTest, TheOpenButtonWaitsItsDelayAndDisablingItCancels) {
    auto* open = container->GetComponent<Tarn_Popup::TarnPopupOpen>();
    open->OnPointerClick({});
    // After 29 frames about 0.483 s have passed, just short of the 0.5 s delay; the next frame
    // reaches it.
    Step(29);
    EXPECT_TRUE(Stack().empty());
    Step(1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A"})) << "opens after 0.5 s";
    Run("last");
    open->In_Open_Popup();
    Step(10);
    // Disabled after 10 frames, the component then gets 40 more. That makes 50 in total, well past
    // the 30 at which the popup would have opened.
    open->SetEnabled(false);
    Step(40);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(PopupStackTest, CallableEntriesOpenAndCloseAtOnce) {
    container->GetComponent<Tarn_Popup::OpenTarnPopup>()->OnOpenPopup();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    // No frame is stepped here, so both calls must take effect immediately. B closes despite its
    // prevBackClicked flag, which shows that the flag does not bind this helper.
    container->GetComponent<Tarn_Popup::CloseLastPopup>()->OnCloseLastPopup();
    EXPECT_TRUE(Stack().empty());
}

TEST(PopupWithoutContainerTest, HelpersDoNothing) {
    // A session of its own replaces the fixture, whose SetUp would have created a container.
    ContentSession session;
    session.Write("Prefab/Helpers", Template(Node("Helpers", {Component("TarnPopupOpen", {{"popupId", "a"}}),
                                                             Component("OpenTarnPopup", {{"_popupId", "a"}}),
                                                             Component("CloseLastPopup"), Component("BackButton")})));
    tarn::GameObject* made = session.Instantiate("Prefab/Helpers");
    ASSERT_NE(made, nullptr) << session.Errors();
    EXPECT_EQ(TarnPopupContainer::Instance(), nullptr);
    // The three calls and the key press have no expectations after them; the test passes if they
    // return normally without a container. The final step gives the back button a frame in which
    // to handle the key.
    made->GetComponent<Tarn_Popup::TarnPopupOpen>()->In_Open_Popup();
    made->GetComponent<Tarn_Popup::OpenTarnPopup>()->OnOpenPopup();
    made->GetComponent<Tarn_Popup::CloseLastPopup>()->OnCloseLastPopup();
    tarn::Input::Of(session.runtime()).QueueKeyDown(tarn::Key::Back);
    session.runtime().Step(1 / 60.0);
}

// The shipped container and generic popup: the close button and the back key both close it.
TEST(PopupContentTest, TheShippedGenericPopupOpensAndCloses) {
    tarn::Runtime runtime;
    auto& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
    tarn::ObjectTemplate* containerTemplate = library.LoadTemplate("Prefab/TarnPopupContainer");
    ASSERT_NE(containerTemplate, nullptr);
    ASSERT_TRUE(library.errors().empty()) << library.errors().front().ToString();
    auto* container = runtime.Instantiate(*containerTemplate)->GetComponent<TarnPopupContainer>();
    runtime.Step(1 / 60.0);
    container->Show("generic");
    ASSERT_NE(container->LastPopup(), nullptr);
    tarn::GameObject& popup = container->LastPopup()->gameObject();
    EXPECT_TRUE(popup.activeInHierarchy());
    // The click closes the popup without a frame in between, and the checks that follow also
    // expect the shipped popup to be inactive by then.
    popup.transform().Find("Frame/Fit/Panel/Close")->gameObject().GetComponent<Tarn_Popup::ButtonCloseLastPopup>()->OnPointerClick({});
    EXPECT_EQ(container->LastPopup(), nullptr);
    EXPECT_FALSE(popup.activeSelf());
    container->Show("generic");
    tarn::Input::Of(runtime).QueueKeyDown(tarn::Key::Back);
    // Unlike the click, a queued key needs a frame to be handled. The last check reuses the
    // reference taken at the first opening, so it relies on the container showing the same
    // instance again.
    runtime.Step(1 / 60.0);
    EXPECT_EQ(container->LastPopup(), nullptr);
    EXPECT_FALSE(popup.activeSelf());
}

}  // namespace
