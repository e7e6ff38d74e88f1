#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Buttons_Answer/ButtonAnswer.h"
#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "support/ContentSession.h"

namespace levels_test {

using json = nlohmann::json;

// The game-flow channels under "Events/" and the stage record "Levels/StageChoiceData".
void WriteFlowAssets(tarn::testing::ContentSession& session);

// A level whose root "Level" carries the LevelComponent and a TestJournal; its stages "Stage0"...
// note "setup i" and "second chance i" in the journal and offer one correct and one wrong answer.
// Stages listed in `inactive` are authored inactive.
json LevelTemplate(int levelIndex, int stages, const std::vector<int>& inactive = {});

// Writes down what the channels it hears deliver: "label payload" with the payload as "true" or
// "false" (boxed bools), an object's name, "none" or "other".
class ChannelLog {
public:
    void Hear(Tarn_GameEvent::GameEventSO& channel, const std::string& label);
    std::vector<std::string> lines;

private:
    std::vector<std::shared_ptr<Tarn_GameEvent::GameEventData>> _records;
};

// Two answer buttons outside any level, armed with a correct and a wrong answer; Click raises the
// answer-clicked channel with one of them, as a clicked button does.
class Answers {
public:
    Answers(tarn::Runtime& runtime, Tarn_GameEvent::GameEventSO& clicked);
    void Click(bool correct);
    ButtonAnswer* Button(bool correct) const { return correct ? _right : _wrong; }

private:
    Tarn_GameEvent::GameEventSO& _clicked;
    ButtonAnswer* _right = nullptr;
    ButtonAnswer* _wrong = nullptr;
};

}  // namespace levels_test
