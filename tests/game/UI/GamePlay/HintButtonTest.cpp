/*
 * Drives a hint button from outside, through the event channels and the click method it answers
 * to, and checks what shows on screen, what is saved and which callbacks ran. Build writes the
 * events, the saved counter and the prefab, then instantiates it, so it has to run before the
 * other helpers, which reach into what it made. ShowRow then raises a row of answers, and a test
 * clicks or raises a further event. The prefab's callbacks write to a journal component, whose
 * texts show both which calls came and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventSO.h"
#include "UI/GamePlay/HintButton.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/ContentSession.h"
#include "tests/game/GameContentFixture.h"

using namespace tarn::testing;
using namespace tarn::testing::content;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;

namespace {

// A hint button over a saved count of free hints, with no ad manager: a hint by video cannot be had.
class HintButtonTest : public ::testing::Test {
protected:
    void Build(int freeHints) {
        // Saved before the prefab exists, so the component finds this count when it starts. The
        // keyPrefab field below names the same key, which ties the asset to this number.
        session.prefs()->SetInt("free_hints", freeHints);
        for (const char* name : {"OnShowButtonsChoice", "OnButtonAnswerClicked", "OnReplayLevel", "OnHintButtonChoice"}) {
            session.Write(std::string("Events/") + name, Asset("GameEventSO"));
        }
        session.Write("Saved/FreeHints", Asset("IntSaveAndLoadSO", {{"keyPrefab", "free_hints"}, {"valueDefault", 3}}));
        // Makes a one-call list that has the journal on the Hint object note the given text, so
        // each callback leaves its own word.
        auto note = [](const std::string& text) { return json::array({Call(ComponentRef("Hint", "TestJournal"), "Note", text)}); };
        json button = Node("HintButton", {Component("Image"), Component("Button")},
                           {Node("Count", json::array(), {Node("Text", {Component("Text")})}), Node("Video")});
        // The button object starts hidden, so when Shown turns true the component must have done
        // it. The component sits on the parent, which stays active and keeps hearing events while
        // the button is off.
        button["active"] = false;
        json hint = Node("Hint",
                         {Component("HintButton", {{"_freeHints", AssetRef("Saved/FreeHints")},
                                                   {"_onShowButtonsChoiceEvent", AssetRef("Events/OnShowButtonsChoice")},
                                                   {"_onButtonAnswerClickedEvent", AssetRef("Events/OnButtonAnswerClicked")},
                                                   {"_onReplayLevelEvent", AssetRef("Events/OnReplayLevel")},
                                                   {"_onHintButtonChoiceEvent", AssetRef("Events/OnHintButtonChoice")},
                                                   {"_buttonObject", {{"object", "Hint/HintButton"}}},
                                                   {"_button", ComponentRef("Hint/HintButton", "Button")},
                                                   {"_countHolder", {{"object", "Hint/HintButton/Count"}}},
                                                   {"_countText", ComponentRef("Hint/HintButton/Count/Text", "Text")},
                                                   {"_videoHolder", {{"object", "Hint/HintButton/Video"}}},
                                                   {"_onHintEvent", note("hint")},
                                                   {"_onVideoFailedEvent", note("no video")}}),
                          Component("TestJournal"), Component("GameEventSOListener",
                                                              {{"onGameEvent", AssetRef("Events/OnHintButtonChoice")},
                                                               {"response", note("hint raised")}})},
                         {button});
        session.Write("Prefab/TestHint", Template(hint));
        tarn::GameObject* made = session.Instantiate("Prefab/TestHint");
        ASSERT_NE(made, nullptr) << session.Errors();
        ASSERT_EQ(session.Errors(), "");
        hintButton = made->GetComponent<HintButton>();
        session.runtime().Step(1 / 60.0);
    }

    // Each character stands for one answer: 'c' is a right one, anything else a wrong one. So
    // "wcw" raises three answers with the right one in the middle. The array is cleared first, so
    // rows never add up.
    void ShowRow(const std::string& pattern) {
        answers.clear();
        for (char mark : pattern) {
            ButtonsAnswerContainer::ButtonChoiceData answer;
            answer.IsCorrectAnswer = mark == 'c';
            answers.push_back(answer);
        }
        session.Asset<GameEventSO>("Events/OnShowButtonsChoice")->Raise(GameEventPayload::Of(answers));
    }
    tarn::GameObject& Child(const std::string& path) { return hintButton->transform().Find(path)->gameObject(); }
    bool Shown() { return Child("HintButton").activeSelf(); }
    std::vector<std::string> Journal() { return hintButton->GetComponent<game_test::TestJournal>()->Texts(); }

    ContentSession session;
    HintButton* hintButton = nullptr;
    ButtonsAnswerContainer::ButtonChoiceArray answers;
};

}  // namespace

TEST_F(HintButtonTest, ShownWhileARowWithARightAnswerIsUpAndHiddenWhenItGoes) {
    Build(3);
    EXPECT_FALSE(Shown());
    ShowRow("wcw");
    EXPECT_TRUE(Shown());
    // An empty payload is enough here and in the replay below: hiding depends on the event, not on
    // what it carries.
    session.Asset<GameEventSO>("Events/OnButtonAnswerClicked")->Raise({});
    EXPECT_FALSE(Shown()) << "an answer was picked";
    ShowRow("wc");
    session.Asset<GameEventSO>("Events/OnReplayLevel")->Raise({});
    EXPECT_FALSE(Shown()) << "the level is replayed";
    ShowRow("ww");
    EXPECT_FALSE(Shown()) << "nothing to point at";
}

TEST_F(HintButtonTest, FreeHintsAreCountedOnTheFaceAndSavedThenTheVideoBadgeShows) {
    Build(2);
    ShowRow("wc");
    EXPECT_TRUE(Child("HintButton/Count").activeSelf());
    EXPECT_FALSE(Child("HintButton/Video").activeSelf());
    EXPECT_EQ(Child("HintButton/Count/Text").GetComponent<tarn::Text>()->text(), "2");
    // One click does two things in a fixed order: it runs the authored callback, then raises
    // OnHintButtonChoice, which the listener on the same object notes as "hint raised".
    hintButton->OnHintClicked();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hint", "hint raised"}));
    EXPECT_FALSE(Shown()) << "one hint per row";
    // Called directly rather than through a pointer press, so the component itself has to refuse
    // while its button is hidden. The saved count shows it did: 2 went to 1 and not on to 0.
    hintButton->OnHintClicked();
    EXPECT_EQ(Journal().size(), 2u) << "a hidden button gives nothing";
    // The fallback of -1 tells a key that was never written from a count that has come down to 0.
    EXPECT_EQ(session.prefs()->GetInt("free_hints", -1), 1);

    ShowRow("cw");
    EXPECT_EQ(Child("HintButton/Count/Text").GetComponent<tarn::Text>()->text(), "1");
    hintButton->OnHintClicked();
    // The face is refreshed by the next row. The second hint took the count from 1 to 0, so this
    // row swaps the number for the video badge.
    ShowRow("wc");
    EXPECT_FALSE(Child("HintButton/Count").activeSelf());
    EXPECT_TRUE(Child("HintButton/Video").activeSelf()) << "none left: the next costs a video";
    EXPECT_EQ(session.prefs()->GetInt("free_hints", -1), 0);
}

TEST_F(HintButtonTest, WithoutAVideoToWatchNoHintIsGivenAndThePlayerIsTold) {
    Build(0);
    ShowRow("wc");
    hintButton->OnHintClicked();
    // The failure note stands alone: neither "hint" nor "hint raised" may appear when no hint was
    // given.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"no video"}));
    EXPECT_TRUE(Shown()) << "the button stays for another try";
    EXPECT_TRUE(Child("HintButton").GetComponent<tarn::Button>()->IsInteractable());
    EXPECT_EQ(session.prefs()->GetInt("free_hints", -1), 0);
}

TEST_F(HintButtonTest, ACorruptNegativeCountReadsAsNoneLeft) {
    // A stored -5 must neither show as a number nor be spent as a hint: it reads as 0, and the
    // click takes the same path as an empty count.
    Build(-5);
    ShowRow("wc");
    EXPECT_EQ(hintButton->FreeHints(), 0);
    EXPECT_TRUE(Child("HintButton/Video").activeSelf());
    hintButton->OnHintClicked();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"no video"}));
}
