#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

// A fill bar with optional amount texts ("3/5", or only "3"), for authored use.
class UIImageFillAmountImmediate : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;

    // Stores both amounts and fills the image to current / total.
    void SetFillAmount(float totalAmount, float currentAmount);
    // Fills the image to the given fraction without changing the stored one.
    void SetCurrentFillAmount(float currentFillAmount);

    float CurrentFillAmount() const { return currentFillAmount; }

private:
    void RefreshTexts();

    bool _usedIntProgress = false;
    bool _onlyShowCurrentAmount = false;
    float currentAmount = 0;
    float totalAmount = 1;
    float currentFillAmount = 0;
    std::vector<tarn::Ref<tarn::Text>> arrProgress;
    tarn::Ref<tarn::UiImage> _imageFillAmount;
    float percent = 0;
};
