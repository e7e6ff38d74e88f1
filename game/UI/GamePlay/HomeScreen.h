#pragma once

#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

// Shows the number of the level a play request starts ("Level 1" for the saved index 0), once,
// when first started.
class HomeScreen : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;

private:
    tarn::Ref<IntSaveAndLoadSO> lastLevelIndex;
    tarn::Ref<tarn::Text> levelIndexText;
};
