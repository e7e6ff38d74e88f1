/*
 * Supplies the content and helpers of the level tests. WriteFlowAssets and LevelTemplate produce
 * JSON that refers to each other by path, so the assets must be written before a level made from
 * the template is instantiated. ChannelLog listens to the channels and turns payloads into text,
 * and Answers raises the click channel from outside the level.
 */
#include "LevelContent.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace levels_test {

using namespace tarn::testing::content;

void WriteFlowAssets(tarn::testing::ContentSession& session) {
    // LevelTemplate refers to the first six names, so a renamed channel has to change in both
    // places.
    for (const char* channel : {"OnButtonAnswerClicked", "OnSecondChanceClicked", "OnStageStart", "OnGameResult",
                                "OnShowButtonsChoice", "OnResultAnswer", "OnPlayLevel", "OnPlayNextLevel",
                                "OnReplayLevel"}) {
        session.Write(std::string("Events/") + channel, Asset("GameEventSO"));
    }
    session.Write("Levels/StageChoiceData", Asset("StageChoiceDataSO"));
}

json LevelTemplate(int levelIndex, int stages, const std::vector<int>& inactive) {
    // All stages write to this one journal on the root, so their notes carry the stage number, as
    // in "setup 1".
    const json journal = ComponentRef("Level", "TestJournal");
    json stageRefs = json::array();
    json children = json::array();
    for (int i = 0; i < stages; ++i) {
        const std::string name = "Stage" + std::to_string(i);
        // The order of these references is the order of play, and the child nodes below are added
        // in the same order. With zero stages both lists stay empty.
        stageRefs.push_back(ComponentRef("Level/" + name, "StageComponent"));
        json stage = Component("StageComponent", {
            {"_arrButtonsChoiceData", {{{"IsCorrectAnswer", true}}, {{"IsCorrectAnswer", false}}}},
            {"_onShowButtonsChoiceEvent", AssetRef("Events/OnShowButtonsChoice")},
            {"_onResultAnswerEvent", AssetRef("Events/OnResultAnswer")},
            {"_onSetupEvent", {Call(journal, "Note", "setup " + std::to_string(i))}},
            {"_onSecondChanceEvent", {Call(journal, "Note", "second chance " + std::to_string(i))}},
        });
        json node = Node(name, {stage});
        // An inactive stage keeps its place in the stage list; only its node is switched off.
        if (std::find(inactive.begin(), inactive.end(), i) != inactive.end()) node["active"] = false;
        children.push_back(node);
    }
    json level = Component("LevelComponent", {
        {"_levelIndex", levelIndex},
        {"_arrStages", stageRefs},
        {"_stageChoiceData", AssetRef("Levels/StageChoiceData")},
        {"_onButtonAnswerClickedEvent", AssetRef("Events/OnButtonAnswerClicked")},
        {"_onSecondChanceClickedEvent", AssetRef("Events/OnSecondChanceClicked")},
        {"_onStageStartEvent", AssetRef("Events/OnStageStart")},
        {"_onGameResultEvent", AssetRef("Events/OnGameResult")},
    });
    return Template(Node("Level", {level, Component("TestJournal")}, children));
}

void ChannelLog::Hear(Tarn_GameEvent::GameEventSO& channel, const std::string& label) {
    // The callback holds a pointer to this log, so the log must not be copied or moved after Hear
    // and must still exist whenever the channel is raised. The label is held by value.
    auto record = std::make_shared<Tarn_GameEvent::GameEventData>(
        "test", [this, label](const Tarn_GameEvent::GameEventPayload& data) {
            std::string payload = "other";
            // The first matching type wins. A component is written as the name of its game object,
            // so label "start" and a component on "Stage0" give "start Stage0".
            if (data.IsNone()) {
                payload = "none";
            } else if (const bool* flag = data.Get<bool>()) {
                payload = *flag ? "true" : "false";
            } else if (tarn::Component* component = data.Get<tarn::Component>()) {
                payload = component->gameObject().name();
            } else if (tarn::Object* object = data.Get<tarn::Object>()) {
                payload = object->name();
            }
            lines.push_back(label + " " + payload);
        });
    channel.Subscribe(record);
    // The log shares ownership of the record, so it lives at least as long as the log.
    _records.push_back(record);
}

Answers::Answers(tarn::Runtime& runtime, Tarn_GameEvent::GameEventSO& clicked) : _clicked(clicked) {
    for (bool correct : {true, false}) {
        // Each button gets a game object of its own in the runtime; this class keeps plain
        // pointers and frees nothing.
        tarn::GameObject* object = runtime.CreateGameObject(correct ? "Right" : "Wrong");
        ButtonAnswer* button = object->AddComponent<ButtonAnswer>();
        ButtonAnswer::ButtonChoiceData answer;
        answer.IsCorrectAnswer = correct;
        button->Setup(answer);
        (correct ? _right : _wrong) = button;
    }
}

// The payload is the button itself, from which the listener has to read whether the answer is
// right.
void Answers::Click(bool correct) { _clicked.Raise(Button(correct)); }

}  // namespace levels_test
