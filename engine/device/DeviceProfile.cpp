/*
 * Builds the fixed device profiles and computes the area their insets leave free. Find searches
 * only the list in All, so a new profile must be added there too.
 */
#include "engine/device/DeviceProfile.h"

namespace tarn {

Rect DeviceProfile::SafeArea() const {
    float w = static_cast<float>(width - insetLeft - insetRight);
    float h = static_cast<float>(height - insetTop - insetBottom);
    // Insets larger than the screen give a zero size: height 100 with insets 80 and 40 is -20,
    // returned as 0.
    return {static_cast<float>(insetLeft), static_cast<float>(insetBottom), w < 0 ? 0 : w, h < 0 ? 0 : h};
}

// Values follow the field order: name, width, height, dpi, then top, bottom, left and right
// insets.
DeviceProfile DeviceProfile::Reference() { return {"reference", 1242, 2208, 401, 0, 0, 0, 0}; }
DeviceProfile DeviceProfile::Phone() { return {"phone", 1080, 2400, 400, 96, 63, 0, 0}; }
DeviceProfile DeviceProfile::Tablet() { return {"tablet", 1536, 2048, 264, 0, 0, 0, 0}; }
DeviceProfile DeviceProfile::PhoneSmall() { return {"phone_small", 720, 1280, 320, 0, 0, 0, 0}; }
DeviceProfile DeviceProfile::PhoneTall() { return {"phone_tall", 1170, 2532, 460, 141, 102, 0, 0}; }
DeviceProfile DeviceProfile::TabletLarge() { return {"tablet_large", 2048, 2732, 264, 0, 0, 0, 0}; }

const std::vector<DeviceProfile>& DeviceProfile::All() {
    // Built once, on the first call, so the returned reference stays valid.
    static const std::vector<DeviceProfile> all = {Reference(), Phone(), Tablet(),
                                                         PhoneSmall(), PhoneTall(), TabletLarge()};
    return all;
}

std::optional<DeviceProfile> DeviceProfile::Find(std::string_view name) {
    for (const DeviceProfile& profile : All()) {
        if (profile.name == name) return profile;
    }
    return std::nullopt;
}

}  // namespace tarn
