/*
 * Registers the working list, its defaults and the reset operation for use by content and authored
 * calls.
 */
#include "Utility/DataAsset/Variable/IntContainerSO.h"

TARN_REFLECT(IntContainerSO, "IntContainerSO") {
    type.Field("description", &IntContainerSO::description)
        .Field("container", &IntContainerSO::container)
        .Field("defaultContainer", &IntContainerSO::defaultContainer)
        .Operation("ReturnDefault", &IntContainerSO::ReturnDefault);
}
