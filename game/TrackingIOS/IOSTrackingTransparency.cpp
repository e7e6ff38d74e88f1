/*
 * Registers OpenTrackingTransparency as an operation that can be reached by name.
 */
#include "TrackingIOS/IOSTrackingTransparency.h"

TARN_REFLECT(IOSTrackingTransparency, "IOSTrackingTransparency") {
    type.Operation("OpenTrackingTransparency", &IOSTrackingTransparency::OpenTrackingTransparency);
}
