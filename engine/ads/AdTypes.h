#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/EnumEntries.h"

namespace tarn {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MRec };

// The format as ad infos and revenue reports name it: "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC".
std::string_view AdFormatLabel(AdFormat format);
bool IsFullscreenFormat(AdFormat format);

// Why a load or a display failed. Hooks report the value; the game logs it by its name.
enum class AdErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    NotInitialised,
    InvalidAdUnitId,
    FullscreenAdNotReady,
    FullscreenAdAlreadyShowing,
    FullscreenAdDisplayFailed,
};

// The enumerator's name ("NoFill").
std::string_view AdErrorCodeName(AdErrorCode code);

// One loaded ad as the SDK describes it to hooks.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // AdFormatLabel
    std::string networkName;
    std::string networkPlacement;
    std::string placement;  // as given to Show, empty when none
    double revenue = 0;     // US dollars for one impression
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::AdFormat, {"Interstitial", tarn::AdFormat::Interstitial}, {"Rewarded", tarn::AdFormat::Rewarded},
                  {"AppOpen", tarn::AdFormat::AppOpen}, {"Banner", tarn::AdFormat::Banner}, {"MRec", tarn::AdFormat::MRec})
TARN_REFLECT_ENUM(tarn::AdErrorCode, {"Unspecified", tarn::AdErrorCode::Unspecified}, {"NoFill", tarn::AdErrorCode::NoFill},
                  {"NetworkError", tarn::AdErrorCode::NetworkError}, {"NetworkTimeout", tarn::AdErrorCode::NetworkTimeout},
                  {"NotInitialised", tarn::AdErrorCode::NotInitialised},
                  {"InvalidAdUnitId", tarn::AdErrorCode::InvalidAdUnitId},
                  {"FullscreenAdNotReady", tarn::AdErrorCode::FullscreenAdNotReady},
                  {"FullscreenAdAlreadyShowing", tarn::AdErrorCode::FullscreenAdAlreadyShowing},
                  {"FullscreenAdDisplayFailed", tarn::AdErrorCode::FullscreenAdDisplayFailed})
TARN_REFLECT_ENUM(tarn::BannerPosition, {"TopCenter", tarn::BannerPosition::TopCenter},
                  {"BottomCenter", tarn::BannerPosition::BottomCenter})
