/*
 * Registers the flag, its default and the operations that set or reset them, so content can fill
 * the private fields and authored calls can change them.
 */
#include "Utility/DataAsset/Variable/BoolVariableSO.h"

TARN_REFLECT(BoolVariableSO, "BoolVariableSO") {
    type.Field("description", &BoolVariableSO::description)
        .Field("boolValue", &BoolVariableSO::boolValue)
        .Field("valueDefault", &BoolVariableSO::valueDefault)
        .Operation("In_SetValue", &BoolVariableSO::In_SetValue)
        .Operation("In_ReturnDefault", &BoolVariableSO::In_ReturnDefault)
        .Operation("SetReturnDefault", &BoolVariableSO::SetReturnDefault);
}
