/*
 * Registers the integer, its default and the operations that set, reset or adjust it;
 * OnUpdateAmount with -2 turns a current 5 into 3.
 */
#include "Utility/DataAsset/Variable/IntVariableSO.h"

TARN_REFLECT(IntVariableSO, "IntVariableSO") {
    type.Field("description", &IntVariableSO::description)
        .Field("intValue", &IntVariableSO::intValue)
        .Field("valueDefault", &IntVariableSO::valueDefault)
        .Operation("OnSetValue", &IntVariableSO::OnSetValue)
        .Operation("OnReturnDefault", &IntVariableSO::OnReturnDefault)
        .Operation("OnUpdateAmount", &IntVariableSO::OnUpdateAmount);
}
