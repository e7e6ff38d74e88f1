#pragma once

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"

namespace Tarn_Conditions_Inspector_Game {

// A branch in an authored flow: runs the true or the false list after the value of a bool source.
class BoolCondition : public tarn::Component {
    TARN_REFLECTABLE;

public:
    class ConditionData {
        TARN_REFLECTABLE;

    public:
        // Reads the source fresh and runs one list. A source that is empty, destroyed or of
        // another type is reported to the engine log (naming `owner` when given) and runs neither.
        void CheckCondition(const tarn::Component* owner = nullptr);

    private:
        std::string description;
        bool loggerCondition = false;
        tarn::InterfaceSlot<ITypeCondition<bool>> boolCondition;
        tarn::CallbackList<> onTrueConditionEvent;
        tarn::CallbackList<> onFalseConditionEvent;
    };

    void In_Bool_Check_Condition() { condition.CheckCondition(this); }

private:
    ConditionData condition;
};

}  // namespace Tarn_Conditions_Inspector_Game
