#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

// The root component of a local-ad template: the game's own ad, placed where OpenLocalAds asks,
// showing one of its variants at random, opening _adsLink when pressed.
class LocalAdsObj : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;

    void OpenLocalAds(tarn::Vector2 position);
    void OpenLink();

private:
    std::string _adsLink = "https://example.com";
    tarn::Ref<tarn::Transform> _localAdsHolder;
    std::vector<tarn::Ref<tarn::GameObject>> _arrClip;
};
