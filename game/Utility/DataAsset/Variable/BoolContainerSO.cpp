/*
 * Registers the asset's lists and its reset operation, so content can fill them and authored calls
 * can run ReturnDefault.
 */
#include "Utility/DataAsset/Variable/BoolContainerSO.h"

TARN_REFLECT(BoolContainerSO, "BoolContainerSO") {
    type.Field("description", &BoolContainerSO::description)
        .Field("container", &BoolContainerSO::container)
        .Field("defaultContainer", &BoolContainerSO::defaultContainer)
        .Operation("ReturnDefault", &BoolContainerSO::ReturnDefault);
}
