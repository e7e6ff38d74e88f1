/*
 * Registers the slot wrapper for bool, int and a list of each. Every template instance is a
 * distinct type, so another kind of value needs its own registration here as well.
 */
#include <vector>

#include "engine/reflect/Reflect.h"
#include "Utility/DataAsset/Variable/VariableSlotGroup.h"

// One registration per kind of value a list entry can hold.
TARN_REFLECT(VariableSlotGroup<bool>, "VariableSlotGroup<bool>") { type.Field("Element", &VariableSlotGroup<bool>::Element); }
TARN_REFLECT(VariableSlotGroup<int>, "VariableSlotGroup<int>") { type.Field("Element", &VariableSlotGroup<int>::Element); }
TARN_REFLECT(VariableSlotGroup<std::vector<bool>>, "VariableSlotGroup<List<bool>>") {
    type.Field("Element", &VariableSlotGroup<std::vector<bool>>::Element);
}
TARN_REFLECT(VariableSlotGroup<std::vector<int>>, "VariableSlotGroup<List<int>>") {
    type.Field("Element", &VariableSlotGroup<std::vector<int>>::Element);
}
