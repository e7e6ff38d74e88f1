/*
 * Compares a tested integer with a constant or with a second source, then runs the true or the
 * false list. CheckCondition gathers both operands first, passes them through Compare, optionally
 * logs the outcome and only then invokes a list. A missing source that is needed ends the check
 * early through ReportMissingSource.
 */
#include "Utility/ConditionsInspector/IntCondition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "Utility/Logger/GameLogger.h"

namespace {

using Kind = IntCondition::IntCompareType;

// A kind outside the table shows as its number.
std::string KindName(Kind compareType) {
    // Searches the registered enum entries by value; a stored 7 matches none of them and is
    // returned as "7".
    for (const auto& [name, value] : tarn::EnumEntries<Kind>()) {
        if (value == compareType) return std::string(name);
    }
    return std::to_string(static_cast<int>(compareType));
}

// Shared by both source checks: `field` tells which slot failed, and a null sender is shown as
// "?".
void ReportMissingSource(const tarn::Component* sender, const char* field) {
    std::string owner = sender ? sender->gameObject().name() : std::string("?");
    tarn::Log::Error("IntCondition on '" + owner + "': " + field +
                     " holds no live ITypeCondition<int>; neither list runs");
}

// The tested value is the left operand: Less with tested 3 and compared 5 is true, and swapping
// the two makes it false.
bool Compare(Kind compareType, int tested, int compared) {
    switch (compareType) {
        case Kind::Equal: return tested == compared;
        case Kind::Greater: return tested > compared;
        case Kind::Greater_Or_Equal: return tested >= compared;
        case Kind::Less: return tested < compared;
        case Kind::Less_Or_Equal: return tested <= compared;
    }
    // Reached when the stored number matches no enumerator, so the caller runs its false list.
    return false;
}

}  // namespace

void IntCondition::IntConditionData::CheckCondition(const tarn::Component* sender) {
    auto* testedSource = valueComparative.get();
    if (!testedSource) return ReportMissingSource(sender, "valueComparative");
    int tested = testedSource->ValueCondition();
    // The constant stands unless the outside source is selected. A selected but missing outside
    // source ends the check; it does not fall back to this constant.
    int compared = valueComparedInside;
    if (usedValueComparedOutside) {
        auto* comparedSource = valueComparedOutside.get();
        if (!comparedSource) return ReportMissingSource(sender, "valueComparedOutside");
        compared = comparedSource->ValueCondition();
    }
    bool result = Compare(compareType, tested, compared);
    if (logger) {
        std::string header = sender ? sender->gameObject().name() : std::string();
        // The argument list below holds a view into this string, so it has to stay alive through
        // the Log call.
        std::string kind = KindName(compareType);
        GameLogger::Log(header, {std::string_view(": "), tested, std::string_view("_"), compared, std::string_view("_"),
                                 std::string_view(kind), std::string_view("_"), std::string_view(result ? "True" : "False")});
    }
    if (result) {
        onConditionTrueEvent.Invoke();
    } else {
        onConditionFalseEvent.Invoke();
    }
}

TARN_REFLECT(IntCondition::IntConditionData, "IntCondition.IntConditionData") {
    using Data = IntCondition::IntConditionData;
    type.Field("description", &Data::description)
        .Field("compareType", &Data::compareType)
        .Field("usedValueComparedOutside", &Data::usedValueComparedOutside)
        .Field("logger", &Data::logger)
        .Field("valueComparative", &Data::valueComparative)
        .Field("valueComparedInside", &Data::valueComparedInside)
        .Field("valueComparedOutside", &Data::valueComparedOutside)
        .Field("onConditionTrueEvent", &Data::onConditionTrueEvent)
        .Field("onConditionFalseEvent", &Data::onConditionFalseEvent);
}

TARN_REFLECT(IntCondition, "IntCondition") {
    type.Field("condition", &IntCondition::condition).Operation("OnCheckCondition", &IntCondition::OnCheckCondition);
}
