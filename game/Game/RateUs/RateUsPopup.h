#pragma once

#include <vector>

#include "Game/Popup/Base/TarnPopup.h"
#include "Utility/DataAsset/Variable/IntVariableSO.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

// A rating panel: while open, the star nearest the pointer (within _dstThreshold) and every star
// before it light up. The selection lives in _countStarRate, so it survives between shows; one
// star alone never enables the rate button.
class RateUsPopup : public Tarn_Popup::TarnPopup {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void Update() override;

private:
    void SearchStarFromDistance();
    void SelectedStar(int index);
    void HideAllStar();

    float _dstThreshold = 3;
    tarn::Ref<tarn::Button> _buttonRate;
    tarn::Ref<IntVariableSO> _countStarRate;
    std::vector<tarn::Ref<tarn::UiImage>> _arrStarLight;
    tarn::Color _colorClear = tarn::Color::White();
    tarn::Color _colorStar = tarn::Color::White();
};
