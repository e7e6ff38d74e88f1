/*
 * Tests what an event payload can carry and how handlers read it. A payload is empty, an object, a
 * boxed value or a reference to a record, and Get returns a pointer when the requested type fits
 * and null otherwise. Handlers on a shared channel rely on that null to pass over payloads meant
 * for others. The last test fixes the type names that payloads give for traces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons_Answer/ButtonAnswer.h"
#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventSO.h"
#include "Game/Levels/LevelComponent.h"
#include "engine/core/Engine.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;

namespace {

// Small stand-alone hierarchy: SpecialAnswer can be read as Answer through its base, while Stage
// is a component unrelated to both.
class Answer : public tarn::Component {};
class SpecialAnswer : public Answer {};
class Stage : public tarn::Component {};

struct Choice {
    bool isCorrect = false;
};

enum class Result { Lost, Won };

}  // namespace

TEST(GameEventPayload, EachKindIsReadOnlyAsItsOwnType) {
    SpecialAnswer answer;
    std::vector<Choice> choices(3);
    const GameEventPayload none;
    const GameEventPayload object(&answer);
    const GameEventPayload boxed = GameEventPayload::Box(true);
    const GameEventPayload record = GameEventPayload::Of(choices, &answer);
    // A null pointer counts as no payload even though its static type is known, so a handler
    // cannot tell it from an empty raise.
    const GameEventPayload nullObject(static_cast<Stage*>(nullptr));

    EXPECT_TRUE(none.IsNone());
    EXPECT_TRUE(nullObject.IsNone());
    EXPECT_EQ(none.Get<Answer>(), nullptr);
    EXPECT_EQ(none.Get<bool>(), nullptr);

    // An object answers to any of its types, and to none other.
    EXPECT_EQ(object.Get<SpecialAnswer>(), &answer);
    EXPECT_EQ(object.Get<Answer>(), &answer);
    EXPECT_EQ(object.Get<tarn::Object>(), &answer);
    EXPECT_EQ(object.Get<Stage>(), nullptr);
    EXPECT_EQ(object.Get<bool>(), nullptr);
    EXPECT_EQ(object.owner(), &answer);

    ASSERT_NE(boxed.Get<bool>(), nullptr);
    EXPECT_TRUE(*boxed.Get<bool>());
    // Values are matched by exact type, without the usual conversions: a bool is not readable as
    // an int, nor is the enum further down.
    EXPECT_EQ(boxed.Get<int>(), nullptr);
    EXPECT_EQ(boxed.Get<Answer>(), nullptr);
    EXPECT_EQ(boxed.owner(), nullptr);

    // A record travels by reference, with the object holding it.
    EXPECT_EQ(record.Get<std::vector<Choice>>(), &choices);
    // A list is readable only as the whole vector, not as its element type, and asking for the
    // owner's type does not reach the owner either; that takes owner().
    EXPECT_EQ(record.Get<Choice>(), nullptr);
    EXPECT_EQ(record.Get<Answer>(), nullptr);
    EXPECT_EQ(record.owner(), &answer);

    const GameEventPayload won = GameEventPayload::Box(Result::Won);
    // The copy must give the value by itself, unlike a record, which stays in the caller's vector.
    GameEventPayload copy = won;
    ASSERT_NE(copy.Get<Result>(), nullptr);
    EXPECT_EQ(*copy.Get<Result>(), Result::Won) << "a boxed value lives in the payload and travels with its copies";
    EXPECT_EQ(copy.Get<int>(), nullptr);
}

TEST(GameEventPayload, HandlersPassOverPayloadsOfAnotherType) {
    GameEventSO channel;
    std::vector<std::string> heard;
    auto answers = std::make_shared<GameEventData>("answers", [&](const GameEventPayload& data) {
        if (Answer* answer = data.Get<Answer>()) heard.push_back("answer " + answer->name());
    });
    auto results = std::make_shared<GameEventData>("results", [&](const GameEventPayload& data) {
        if (const bool* won = data.Get<bool>()) heard.push_back(*won ? "won" : "lost");
    });
    channel.Subscribe(answers);
    channel.Subscribe(results);

    Answer answer;
    answer.SetName("B1");
    // Four raises reach both handlers: an Answer, a bool, no payload at all from OnRaise, and an
    // unrelated component. Only the first two fit a handler, which leaves two entries in heard.
    channel.Raise(&answer);
    channel.Raise(GameEventPayload::Box(false));
    channel.OnRaise();
    Stage stage;
    channel.Raise(&stage);
    EXPECT_EQ(heard, (std::vector<std::string>{"answer B1", "lost"}));
}

TEST(GameEventPayload, TypeNameTellsWhatATraceShows) {
    LevelComponent level;
    ButtonAnswer button;
    const ButtonsAnswerContainer::ButtonChoiceArray choices(2);
    const ButtonsAnswerContainer::ButtonChoiceData choice;
    struct Case {
        GameEventPayload payload;
        std::string name;
    };
    // A boxed bool shows its value, while the int 7 shows just its type. Records are named after
    // their element type, with "[]" added for a list, and the owner given with one does not change
    // the name.
    const std::vector<Case> cases = {
        {GameEventPayload(), "none"},
        {GameEventPayload::Box(true), "bool:true"},
        {GameEventPayload::Box(false), "bool:false"},
        {GameEventPayload(&level), "LevelComponent"},
        // The object's own type, not the type it was raised as.
        {GameEventPayload(static_cast<tarn::Component*>(&button)), "ButtonAnswer"},
        {GameEventPayload::Of(choices, &level), "ButtonChoiceData[]"},
        {GameEventPayload::Of(choice), "ButtonChoiceData"},
        {GameEventPayload::Box(7), "int"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.payload.TypeName(), c.name);
}
