#pragma once

#include "engine/reflect/InterfaceSlot.h"
#include "Utility/DataAsset/Variable/IVariable.h"

// Lets an author put any variable or container asset into a list entry.
template <class T>
class VariableSlotGroup {
public:
    tarn::InterfaceSlot<IVariable<T>> Element;
};
