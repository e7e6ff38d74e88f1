/*
 * Tests a row of answer buttons that is driven mostly through event channels. Build writes the
 * channels, a small button template and the row into a ContentSession, creates the row and steps
 * one frame so that its button pool exists. A test then shows answers and clicks, hints or raises
 * a result, and reads back active flags, scales, journal notes and collected responses. Raising a
 * channel takes effect at once, so these tests step no further frames. The last test instead loads
 * the row from the content folder and taps it through the UI.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons_Answer/ButtonAnswer.h"
#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventSO.h"
#include "tests/game/GameContentFixture.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"
#include "support/ContentSession.h"

using namespace tarn::testing;
using namespace tarn::testing::content;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;
using ButtonChoiceData = ButtonsAnswerContainer::ButtonChoiceData;

namespace {

// The scale cases fill this by position, so the field order matters: RowShape{900, 200, 300, 320,
// 30, 20, 20, 3} is a holder of 900 by 200, buttons of 300 by 320, spacing 30, padding 20 on
// either side and a pool of 3.
struct RowShape {
    float holderWidth = 900, holderHeight = 300;
    float buttonWidth = 300, buttonHeight = 320;
    float spacing = 30;
    int paddingLeft = 20, paddingRight = 20;
    int pool = 3;
};

// A row over a small button template whose feedback callbacks write to the button's journal.
class AnswerRowTest : public ::testing::Test {
protected:
    // Returns nothing because gtest's ASSERT macros need a void function. Call it before any
    // helper that reads container, which stays null until the row has been created.
    void Build(const RowShape& shape = {}) {
        // These are the channels that the button and row templates below refer to; a new AssetRef
        // there needs its name added here.
        for (const char* name : {"OnStageStart", "OnShowButtonsChoice", "OnButtonAnswerClicked", "OnResultAnswer",
                                 "OnSecondChanceClicked", "OnReplayLevel", "OnHintButtonChoice"}) {
            session.Write(std::string("Events/") + name, Asset("GameEventSO"));
        }
        // Each callback notes its own word in the journal on the same button, so a test can tell
        // which callbacks ran and in what order.
        auto note = [](const std::string& text) { return json::array({Call(ComponentRef("Btn", "TestJournal"), "Note", text)}); };
        json rect = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {shape.buttonWidth, shape.buttonHeight}}}}};
        json button = Node("Btn",
                           {Component("Image"), Component("Button", {{"_onClick", note("ui click")}}),
                            Component("ButtonAnswer",
                                      {{"_onButtonAnswerClickedEvent", AssetRef("Events/OnButtonAnswerClicked")},
                                       {"_onSecondChanceClickedEvent", AssetRef("Events/OnSecondChanceClicked")},
                                       {"_onStageStartEvent", AssetRef("Events/OnStageStart")},
                                       {"_icon", ComponentRef("Btn/Icon", "Image")},
                                       {"_normalHolder", {{"object", "Btn/Normal"}}},
                                       {"_adsHolder", {{"object", "Btn/Ads"}}},
                                       {"_handButtonChoice", ComponentRef("Btn/Hand", "RectTransform")},
                                       {"_buttonClicked", ComponentRef("Btn", "Button")},
                                       {"_onReturnDefaultEvent", note("default")},
                                       {"_onCorrectEvent", note("correct")},
                                       {"_onWrongEvent", note("wrong")},
                                       {"_onSetupEvent", note("setup")},
                                       {"_onDisableEvent", note("disabled")}}),
                            Component("TestJournal")},
                           {Node("Normal"), Node("Ads"), Node("Icon", {Component("Image")}), Node("Hand")});
        button["transform"] = rect;
        for (auto& child : button["children"]) child["transform"] = {{"type", "RectTransform"}};
        // Index 3 is Hand in the child list above, so reordering the children would switch off a
        // different one. It starts inactive so that HandShown is false until a hint turns it on.
        button["children"][3]["active"] = false;
        session.Write("Prefab/TestButton", Template(button));
        json holder = Node("Holder", {Component("HorizontalLayoutGroup",
                                                {{"_spacing", shape.spacing},
                                                 {"_padding", {{"left", shape.paddingLeft}, {"right", shape.paddingRight}, {"top", 0}, {"bottom", 0}}}})});
        holder["transform"] = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {shape.holderWidth, shape.holderHeight}}}}};
        // The holder size goes in twice, as the holder's sizeDelta and as the container's own
        // width and height fields. TheHolderSizeIsReadOnlyWhenAsked depends on the two being
        // separate.
        json row = Node("Row",
                        {Component("ButtonsAnswerContainer",
                                   {{"_amountButtonPool", shape.pool},
                                    {"_btnAnswerPrefab", {{"template", "Prefab/TestButton"}}},
                                    {"_buttonsChoiceHolder", ComponentRef("Row/Holder", "RectTransform")},
                                    {"_onButtonAnswerClickedEvent", AssetRef("Events/OnButtonAnswerClicked")},
                                    {"_onHintButtonChoiceEvent", AssetRef("Events/OnHintButtonChoice")},
                                    {"_onResultAnswerEvent", AssetRef("Events/OnResultAnswer")},
                                    {"_onShowButtonsChoiceEvent", AssetRef("Events/OnShowButtonsChoice")},
                                    {"_onReplayLevelEvent", AssetRef("Events/OnReplayLevel")},
                                    {"_layoutGroup", ComponentRef("Row/Holder", "HorizontalLayoutGroup")},
                                    {"_widthButtonsChoiceHolder", shape.holderWidth},
                                    {"_heightButtonsChoiceHolder", shape.holderHeight}})},
                        {holder});
        row["transform"] = {{"type", "RectTransform"}};
        session.Write("Prefab/TestRow", Template(row));
        tarn::GameObject* made = session.Instantiate("Prefab/TestRow");
        ASSERT_NE(made, nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        container = made->GetComponent<ButtonsAnswerContainer>();
        // The pool is made when the row starts, which happens in its first frame; without this
        // step the size check below would fail.
        Step();
        ASSERT_EQ(static_cast<int>(container->ButtonsChoice().size()), shape.pool);
    }

    tarn::Transform* Holder() { return container->transform().Find("Holder"); }
    GameEventSO& Channel(const std::string& name) { return *session.Asset<GameEventSO>("Events/" + name); }
    void Step() { session.runtime().Step(1 / 60.0); }
    // The index is not checked: i must lie between 0 and the pool size less one.
    ButtonAnswer& Button(int i) { return *container->ButtonsChoice()[static_cast<std::size_t>(i)]; }
    game_test::TestJournal& Journal(int i) { return *Button(i).GetComponent<game_test::TestJournal>(); }
    // The engine's button on the same object, as opposed to the ButtonAnswer that Button returns.
    // Invoking its onClick runs the authored "ui click" note as well as the answer.
    tarn::Button& UiButton(int i) { return *Button(i).GetComponent<tarn::Button>(); }
    bool Shown(int i) { return Button(i).gameObject().activeSelf(); }
    // Reads the hand's own flag, which can stay true while the button above it is hidden.
    bool HandShown(int i) { return Button(i).transform().Find("Hand")->gameObject().activeSelf(); }
    // Drops the notes written while building and showing, so that later checks see just what the
    // action under test caused.
    void ClearJournals() {
        for (std::size_t i = 0; i < container->ButtonsChoice().size(); ++i) Journal(static_cast<int>(i)).entries.clear();
    }

    // Answers with icons "icon_0.svg"... and the given correctness; a '$' marks a watch-video answer.
    std::vector<ButtonChoiceData> Answers(const std::string& pattern) {
        // One answer per character: "wcw" gives three answers with the middle one correct. A '$'
        // answer is not correct either, and any other mark is a plain wrong answer.
        std::vector<ButtonChoiceData> answers;
        for (char mark : pattern) {
            ButtonChoiceData answer;
            answer.IsCorrectAnswer = mark == 'c';
            answer.IsWatchRewardAds = mark == '$';
            // Numbered by the answers made so far, before this one is added, so the first icon is
            // icon_0.svg and the number matches the index of the button that shows it.
            std::string path = "art/icon_" + std::to_string(answers.size()) + ".svg";
            answer.ChoiceIcon = session.runtime().AddAsset(std::make_unique<tarn::Sprite>(path));
            const std::size_t index = answers.size();
            // The index is captured by value, so each Response records its own position, whatever
            // the loop does afterwards.
            answer.Response.AddAuthoredCall([this, index] { responses.push_back(static_cast<int>(index)); });
            answers.push_back(std::move(answer));
        }
        return answers;
    }
    // A payload made with Of refers to the vector instead of holding it. Keeping the answers in
    // the fixture first lets them outlive the caller's temporary and be raised again later with a
    // result.
    void ShowAnswers(const std::vector<ButtonChoiceData>& answers) {
        shownAnswers = answers;
        Channel("OnShowButtonsChoice").Raise(GameEventPayload::Of(shownAnswers));
    }

    // Members are destroyed in reverse order, so the session, whose runtime the answer icons were
    // added to, goes after shownAnswers.
    ContentSession session;
    ButtonsAnswerContainer* container = nullptr;
    std::vector<ButtonChoiceData> shownAnswers;
    std::vector<int> responses;
};

}  // namespace

TEST_F(AnswerRowTest, ThePoolIsMadeOnceAtFirstStartAndHidden) {
    Build();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Shown(i)) << i;
        EXPECT_EQ(Button(i).transform().parent(), Holder());
    }
    ShowAnswers(Answers("wcw"));
    ShowAnswers(Answers("wc"));
    // Still three after two shows: the second show reused the buttons of the first instead of
    // adding its own.
    EXPECT_EQ(Holder()->gameObject().children().size(), 3u)
        << "showing answers instantiates nothing";
}

// shown holds one flag per pooled button, so it needs three entries whatever the length of
// answers.
struct ShowCase {
    const char* name;
    const char* before;  // answers shown by an earlier stage, or empty
    const char* answers;
    std::vector<bool> shown;
};

class AnswerRowShowTest : public AnswerRowTest, public ::testing::WithParamInterface<ShowCase> {};

// A show touches no more buttons than there are answers or pooled buttons. After "wcw" and then
// "cw", buttons 0 and 1 carry the new answers, while button 2 stays visible from the first show.
// With "wwwc" the fourth answer gets no button.
TEST_P(AnswerRowShowTest, ShowsOneButtonPerAnswerAndLeavesTheRestAsTheyWere) {
    const ShowCase& c = GetParam();
    Build();
    // Tests the first character, so an empty string means no earlier show.
    if (*c.before) ShowAnswers(Answers(c.before));
    ShowAnswers(Answers(c.answers));
    const std::size_t count = std::string(c.answers).size();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(i), c.shown[static_cast<std::size_t>(i)]) << "button " << i;
        if (static_cast<std::size_t>(i) < count) {
            ASSERT_NE(Button(i).transform().Find("Icon")->GetComponent<tarn::UiImage>()->sprite(), nullptr);
            EXPECT_EQ(Button(i).transform().Find("Icon")->GetComponent<tarn::UiImage>()->texturePath(),
                      "art/icon_" + std::to_string(i) + ".svg");
            EXPECT_EQ(Button(i).GetButtonChoiceData().IsCorrectAnswer, c.answers[i] == 'c');
            EXPECT_TRUE(UiButton(i).interactable());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, AnswerRowShowTest,
    ::testing::Values(ShowCase{"ThreeOfThree", "", "wcw", {true, true, true}},
                      ShowCase{"TwoOfThree", "", "cw", {true, true, false}},
                      ShowCase{"TwoAfterThreeKeepsTheThird", "wcw", "cw", {true, true, true}},
                      ShowCase{"MoreThanThePoolShowsThePool", "", "wwwc", {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRowTest, AClickRunsTheResponseThenTheChannelHidesTheOthersAndDisarmsAll) {
    Build();
    std::vector<std::string> heard;
    // Each raise adds two entries, the name of the button in the payload and the number of
    // responses so far. "responses 1" therefore shows that the Response had already run when the
    // channel was raised.
    auto record = std::make_shared<Tarn_GameEvent::GameEventData>("test", [&](const GameEventPayload& data) {
        heard.push_back(data.Get<ButtonAnswer>() ? data.Get<ButtonAnswer>()->gameObject().name() : "other");
        heard.push_back("responses " + std::to_string(responses.size()));
    });
    Channel("OnButtonAnswerClicked").Subscribe(record);
    ShowAnswers(Answers("wcw"));
    // The pooled buttons come from one template, so a name of its own lets heard show which button
    // the payload carried.
    Button(1).gameObject().SetName("Second");
    ClearJournals();

    // The authored note, the answer's Response, the channel raise and the container's reaction all
    // happen inside this call, so the checks need no frame in between.
    UiButton(1).onClick().Invoke();
    EXPECT_EQ(responses, (std::vector<int>{1}));
    EXPECT_EQ(heard, (std::vector<std::string>{"Second", "responses 1"})) << "the answer's Response runs before the channel";
    EXPECT_EQ(container->ButtonAnswerClicked(), &Button(1));
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(Journal(0).Texts(), (std::vector<std::string>{"disabled"}));

    // Invoke fires the click event even though the button is disarmed, so the authored note is
    // written a second time. The refusal lies in the answering part: responses and heard do not
    // grow.
    UiButton(1).onClick().Invoke();
    EXPECT_EQ(responses.size(), 1u) << "a disarmed button does not answer";
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Journal(1).Texts(), (std::vector<std::string>{"ui click", "ui click"})) << "authored click effects still run";
}

// expected is what the clicked button's journal must hold after the result. With clicked at -1 it
// is not used, since no button index matches.
struct ResultCase {
    const char* name;
    const char* answers;
    int clicked;  // -1: no click before the result
    std::vector<std::string> expected;
};

class AnswerRowResultTest : public AnswerRowTest, public ::testing::WithParamInterface<ResultCase> {};

// The feedback follows the correctness of the clicked button's own answer: clicking button 2 of
// "wcw" gives "wrong", although the raised list also contains a correct answer.
TEST_P(AnswerRowResultTest, TheClickedButtonPlaysItsOwnFeedback) {
    const ResultCase& c = GetParam();
    Build();
    ShowAnswers(Answers(c.answers));
    // Calls the answer handler without going through the UI button. The journals are cleared only
    // afterwards, which drops the "disabled" notes of the buttons this click hides.
    if (c.clicked >= 0) Button(c.clicked).OnAnswerClicked();
    ClearJournals();
    Channel("OnResultAnswer").Raise(GameEventPayload::Of(shownAnswers));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Journal(i).Texts(), i == c.clicked ? c.expected : std::vector<std::string>{}) << "button " << i;
    }
    if (c.clicked >= 0) {
        EXPECT_TRUE(Shown(c.clicked)) << "the clicked button stays after its feedback";
    }
}

INSTANTIATE_TEST_SUITE_P(Results, AnswerRowResultTest,
                         ::testing::Values(ResultCase{"Correct", "wcw", 1, {"correct"}},
                                           ResultCase{"Wrong", "wcw", 2, {"wrong"}},
                                           ResultCase{"BeforeAnyClick", "wcw", -1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

class AnswerRowResetTest : public AnswerRowTest, public ::testing::WithParamInterface<const char*> {};

// Sets three states side by side: button 0 shown but disarmed, button 1 disarmed and then hidden,
// and button 2 never shown because there are just two answers. Only button 0 may be armed again
// and note "default".
TEST_P(AnswerRowResetTest, StageStartAndSecondChanceReturnShownButtonsToDefault) {
    Build();
    ShowAnswers(Answers("wc"));
    UiButton(0).SetInteractable(false);
    UiButton(1).SetInteractable(false);
    Button(1).gameObject().SetActive(false);
    ClearJournals();
    Channel(GetParam()).Raise({});
    EXPECT_TRUE(UiButton(0).interactable());
    EXPECT_EQ(Journal(0).Texts(), (std::vector<std::string>{"default"}));
    EXPECT_FALSE(UiButton(1).interactable()) << "hidden buttons do not react";
    EXPECT_TRUE(Journal(1).Texts().empty());
    EXPECT_TRUE(Journal(2).Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Channels, AnswerRowResetTest, ::testing::Values("OnStageStart", "OnSecondChanceClicked"));

struct ScaleCase {
    const char* name;
    RowShape shape;
    const char* answers;
    float scale;
};

class AnswerRowScaleTest : public AnswerRowTest, public ::testing::WithParamInterface<ScaleCase> {};

// The expected scale is the smaller of two ratios: free width over the buttons' total width, and
// holder height over button height. Three default buttons give (900 - 20 - 20 - 2 * 30) / (3 *
// 300) = 800 / 900, which is below 300 / 320. Two give 830 / 600, so there the height decides.
TEST_P(AnswerRowScaleTest, ShownButtonsFillTheHolderWidthWithinItsHeight) {
    const ScaleCase& c = GetParam();
    Build(c.shape);
    ShowAnswers(Answers(c.answers));
    for (std::size_t i = 0; i < std::string(c.answers).size(); ++i) {
        tarn::Vector3 scale = Button(static_cast<int>(i)).transform().localScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-4f) << i;
        EXPECT_NEAR(scale.y, c.scale, 1e-4f) << i;
        EXPECT_NEAR(scale.z, c.scale, 1e-4f) << i;
    }
}

// OneWideAnswer shows that buttons may also grow and that a single answer has no spacing to
// subtract: (900 - 40) / 300 is about 2.87, just under the height ratio of 300 / 100 = 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AnswerRowScaleTest,
    ::testing::Values(ScaleCase{"WidthLimitsThree", RowShape{}, "wcw", 800.0f / 900.0f},
                      ScaleCase{"HeightLimitsTwo", RowShape{}, "wc", 300.0f / 320.0f},
                      ScaleCase{"LowHolderLimitsThree", RowShape{900, 200, 300, 320, 30, 20, 20, 3}, "wcw", 200.0f / 320.0f},
                      ScaleCase{"NoSpacingOrPadding", RowShape{900, 1000, 300, 320, 0, 0, 0, 3}, "wcw", 1.0f},
                      ScaleCase{"OneWideAnswer", RowShape{900, 300, 300, 100, 30, 20, 20, 3}, "c", 860.0f / 300.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerRowTest, TheHolderSizeIsReadOnlyWhenAsked) {
    Build();
    // The cast holds because Build gives Holder a RectTransform.
    auto& holder = static_cast<tarn::RectTransform&>(*Holder());
    holder.SetSizeDelta({1800, 300});
    // The holder is now 1800 wide, yet the scale still comes from the stored width of 900. Once
    // the container has read the size again, the width would allow (1800 - 100) / 900, about 1.89,
    // so the height limit of 300 / 320 takes over.
    ShowAnswers(Answers("wcw"));
    EXPECT_NEAR(Button(0).transform().localScale().x, 800.0f / 900.0f, 1e-4f);
    container->OnRectChangeButtonChoiceHolder();
    ShowAnswers(Answers("wcw"));
    EXPECT_NEAR(Button(0).transform().localScale().x, 300.0f / 320.0f, 1e-4f);
}

struct HintCase {
    const char* name;
    const char* answers;  // empty: the hint comes before any answers
    std::vector<bool> hands;
};

class AnswerRowHintTest : public AnswerRowTest, public ::testing::WithParamInterface<HintCase> {};

// The first correct answer is sought in the whole list, not just among the shown ones: in "wwwc"
// it is index 3, past the pool of 3, so no hand appears. A hint before any answers must also leave
// every hand down.
TEST_P(AnswerRowHintTest, TheHandPointsAtTheFirstCorrectAnswerOnly) {
    const HintCase& c = GetParam();
    Build();
    if (*c.answers) ShowAnswers(Answers(c.answers));
    Channel("OnHintButtonChoice").Raise({});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HandShown(i), c.hands[static_cast<std::size_t>(i)]) << "button " << i;
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerRowHintTest,
                         ::testing::Values(HintCase{"FirstOfTwoCorrect", "wcc", {false, true, false}},
                                           HintCase{"CorrectFirst", "cwc", {true, false, false}},
                                           HintCase{"NoneCorrect", "www", {false, false, false}},
                                           HintCase{"CorrectBeyondThePool", "wwwc", {false, false, false}},
                                           HintCase{"BeforeAnyAnswers", "", {false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clicking button 0 hides button 1 without lowering its hand, and showing answers again does not
// reset the hand either. The click on button 1 itself lowers it.
TEST_F(AnswerRowTest, TheHandGoesWithAClickAndOutlivesHidingTheButton) {
    Build();
    ShowAnswers(Answers("wc"));
    Channel("OnHintButtonChoice").Raise({});
    ASSERT_TRUE(HandShown(1));
    Button(0).OnAnswerClicked();
    EXPECT_TRUE(HandShown(1)) << "hiding a button keeps its hand's own state";
    ShowAnswers(Answers("wc"));
    EXPECT_TRUE(HandShown(1));
    Button(1).OnAnswerClicked();
    EXPECT_FALSE(HandShown(1));
}

// The click clears the button's watch flag but leaves the Ads holder on, so the look and the flag
// differ afterwards. The container records the click as it would for a plain answer.
TEST_F(AnswerRowTest, AWatchVideoAnswerKeepsItsLookButIsAnsweredLikeAnyOther) {
    Build();
    ShowAnswers(Answers("w$"));
    auto holderShown = [&](int i, const char* name) { return Button(i).transform().Find(name)->gameObject().activeSelf(); };
    EXPECT_TRUE(holderShown(0, "Normal"));
    EXPECT_FALSE(holderShown(0, "Ads"));
    EXPECT_FALSE(holderShown(1, "Normal"));
    EXPECT_TRUE(holderShown(1, "Ads"));
    EXPECT_TRUE(Button(1).IsWatchRewardAds());
    Button(1).OnAnswerClicked();
    EXPECT_FALSE(Button(1).IsWatchRewardAds());
    EXPECT_TRUE(holderShown(1, "Ads"));
    EXPECT_EQ(container->ButtonAnswerClicked(), &Button(1));
}

TEST_F(AnswerRowTest, ReplayLevelHidesEveryButton) {
    Build();
    ShowAnswers(Answers("wcw"));
    Channel("OnReplayLevel").Raise({});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << i;
}

// On the show channel, a bool and a list of ints leave the pool hidden. On the click channel, the
// container itself, a component but no ButtonAnswer, and an empty payload neither record a click
// nor hide a button.
TEST_F(AnswerRowTest, PayloadsOfOtherTypesAreIgnored) {
    Build();
    Channel("OnShowButtonsChoice").Raise(GameEventPayload::Box(true));
    std::vector<int> notAnswers{1, 2};
    Channel("OnShowButtonsChoice").Raise(GameEventPayload::Of(notAnswers));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << i;
    // Real answers are shown first so that a click handled by mistake would be seen as hidden
    // buttons.
    ShowAnswers(Answers("wcw"));
    Channel("OnButtonAnswerClicked").Raise(GameEventPayload(container));
    Channel("OnButtonAnswerClicked").Raise({});
    EXPECT_EQ(container->ButtonAnswerClicked(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(i)) << i;
}

// A show raised while the container is disabled has no effect, and the first one after enabling
// works again, so its listening follows the enabled state.
TEST_F(AnswerRowTest, ADisabledRowHearsNothing) {
    Build();
    container->SetEnabled(false);
    ShowAnswers(Answers("wcw"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << i;
    container->SetEnabled(true);
    ShowAnswers(Answers("wcw"));
    EXPECT_TRUE(Shown(2));
}

// The shipped row and button templates, on a canvas of the reference screen: a tap on a shown
// button answers through the UI.
TEST(AnswerRowContentTest, TheShippedRowAnswersATap) {
    tarn::Runtime runtime;
    tarn::Screen::Of(runtime).SetProfile(tarn::DeviceProfile::Reference());
    auto& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
    tarn::GameObject* canvas = runtime.CreateGameObject("Canvas", nullptr, std::make_unique<tarn::RectTransform>());
    canvas->AddComponent<tarn::CanvasScaler>();
    canvas->AddComponent<tarn::Canvas>();
    tarn::ObjectTemplate* rowTemplate = library.LoadTemplate("Prefab/AnswerRow");
    ASSERT_NE(rowTemplate, nullptr);
    ASSERT_TRUE(library.errors().empty()) << library.errors().front().ToString();
    auto* row = runtime.Instantiate(*rowTemplate, &canvas->transform())->GetComponent<ButtonsAnswerContainer>();
    runtime.Step(1 / 60.0);
    ASSERT_EQ(row->ButtonsChoice().size(), 4u) << "as many buttons as a level file may offer answers";

    std::vector<ButtonChoiceData> answers(3);
    // Three answers for a pool of four, with the middle one correct; that button is tapped below
    // and must show Correct at the end.
    answers[1].IsCorrectAnswer = true;
    // The raise reaches the row because loading this path gives the same channel asset that the
    // row refers to, not a second copy.
    auto* show = dynamic_cast<GameEventSO*>(library.LoadAsset("Events/OnShowButtonsChoice"));
    show->Raise(GameEventPayload::Of(answers));
    runtime.Step(1 / 60.0);
    EXPECT_NEAR(row->ButtonsChoice()[0]->transform().localScale().x, 300.0f / 240.0f, 1e-4f);

    auto& target = static_cast<tarn::RectTransform&>(row->ButtonsChoice()[1]->transform());
    auto corners = target.worldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button.
    tarn::Vector2 centre = (corners[0].xy() + corners[2].xy()) / 2;
    // Checked before the tap, so that a misplaced or covered button fails here and not later as a
    // missing answer.
    ASSERT_EQ(tarn::UiSystem::Of(runtime).ReceiverAt(centre), &target.gameObject());
    // The tap is only queued; the next Step delivers it.
    tarn::Input::Of(runtime).QueueTap(centre);
    runtime.Step(1 / 60.0);
    EXPECT_EQ(row->ButtonAnswerClicked(), row->ButtonsChoice()[1].get());
    EXPECT_FALSE(row->ButtonsChoice()[0]->gameObject().activeSelf());
    EXPECT_FALSE(row->ButtonsChoice()[2]->gameObject().activeSelf());

    auto* result = dynamic_cast<GameEventSO*>(library.LoadAsset("Events/OnResultAnswer"));
    // An empty payload is enough, because the feedback comes from the answer that the clicked
    // button holds.
    result->Raise({});
    EXPECT_TRUE(target.Find("Correct")->gameObject().activeSelf());
    EXPECT_FALSE(target.Find("Wrong")->gameObject().activeSelf());
}
