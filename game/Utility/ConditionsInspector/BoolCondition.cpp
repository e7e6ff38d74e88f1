/*
 * Branches an authored flow on a bool source: the registered operation hands the component to
 * CheckCondition, which resolves the slot, reads the value and invokes one of two callback lists.
 * Nothing is remembered between checks, so a repeated call can take the other branch. The
 * registrations at the end give content access to the private fields and authored calls access to
 * the operation.
 */
#include "Utility/ConditionsInspector/BoolCondition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "Utility/Logger/GameLogger.h"

namespace Tarn_Conditions_Inspector_Game {

void BoolCondition::ConditionData::CheckCondition(const tarn::Component* owner) {
    auto* source = boolCondition.get();
    if (!source) {
        // The object's name locates the problem when an owner is given; without one, the
        // description is the only label left.
        std::string where = owner ? "on '" + owner->gameObject().name() + "'" : "'" + description + "'";
        tarn::Log::Error("BoolCondition " + where + ": boolCondition holds no live ITypeCondition<bool>; neither list runs");
        return;
    }
    // Read once into a local, so the logged value and the list that runs cannot disagree.
    bool value = source->ValueCondition();
    if (loggerCondition) {
        GameLogger::LogColor("Bool Condition -> ", ColorLogger::Yellowace600,
                             {std::string_view(description), std::string_view(" : "), std::string_view(value ? "True" : "False")});
    }
    if (value) {
        onTrueConditionEvent.Invoke();
    } else {
        onFalseConditionEvent.Invoke();
    }
}

}  // namespace Tarn_Conditions_Inspector_Game

TARN_REFLECT(Tarn_Conditions_Inspector_Game::BoolCondition::ConditionData, "BoolCondition.ConditionData") {
    using Data = Tarn_Conditions_Inspector_Game::BoolCondition::ConditionData;
    type.Field("description", &Data::description)
        .Field("loggerCondition", &Data::loggerCondition)
        .Field("boolCondition", &Data::boolCondition)
        .Field("onTrueConditionEvent", &Data::onTrueConditionEvent)
        .Field("onFalseConditionEvent", &Data::onFalseConditionEvent);
}

TARN_REFLECT(Tarn_Conditions_Inspector_Game::BoolCondition, "BoolCondition") {
    using Tarn_Conditions_Inspector_Game::BoolCondition;
    type.Field("condition", &BoolCondition::condition)
        .Operation("In_Bool_Check_Condition", &BoolCondition::In_Bool_Check_Condition);
}
