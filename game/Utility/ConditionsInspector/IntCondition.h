#pragma once

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/InterfaceSlot.h"
#include "engine/reflect/Reflect.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"

// A branch in an authored flow: compares an integer source with a constant or a second source
// and runs the true or the false list.
class IntCondition : public tarn::Component {
    TARN_REFLECTABLE;

public:
    // Any other stored value compares false.
    enum class IntCompareType : int {
        Equal = 0,
        Greater = 1,
        Greater_Or_Equal = 2,
        Less = 3,
        Less_Or_Equal = 4,
    };

    class IntConditionData {
        TARN_REFLECTABLE;

    public:
        // Reads both sources fresh, in order, and runs one list. A selected source that is empty,
        // destroyed or of another type is reported to the engine log and runs neither list.
        void CheckCondition(const tarn::Component* sender);

    private:
        std::string description;
        IntCompareType compareType = IntCompareType::Equal;
        bool usedValueComparedOutside = false;
        bool logger = false;
        tarn::InterfaceSlot<Tarn_Conditions_Inspector_Game::ITypeCondition<int>> valueComparative;
        int valueComparedInside = 0;
        tarn::InterfaceSlot<Tarn_Conditions_Inspector_Game::ITypeCondition<int>> valueComparedOutside;
        tarn::CallbackList<> onConditionTrueEvent;
        tarn::CallbackList<> onConditionFalseEvent;
    };

    void OnCheckCondition() { condition.CheckCondition(this); }

private:
    IntConditionData condition;
};

TARN_REFLECT_ENUM(IntCondition::IntCompareType, {"Equal", IntCondition::IntCompareType::Equal},
                  {"Greater", IntCondition::IntCompareType::Greater},
                  {"Greater_Or_Equal", IntCondition::IntCompareType::Greater_Or_Equal},
                  {"Less", IntCondition::IntCompareType::Less},
                  {"Less_Or_Equal", IntCondition::IntCompareType::Less_Or_Equal})
