/*
 * Gives ad formats and error codes their text, and separates the formats shown full screen from
 * banners and MRECs.
 */
#include "engine/ads/AdTypes.h"

namespace tarn {

std::string_view AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
    }
    // Reached only by a value that is none of the enumerators, since the switch returns for all
    // five.
    return "UNKNOWN";
}

bool IsFullscreenFormat(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

std::string_view AdErrorCodeName(AdErrorCode code) {
    for (const auto& [name, value] : EnumEntries<AdErrorCode>()) {
        if (value == code) return name;
    }
    return "Unspecified";
}

}  // namespace tarn
