#pragma once

#include <any>
#include <string>
#include <vector>

#include "Scroller_Extension/IScrollerDataContainer.h"
#include "Utility/DataAsset/Sprite/SpriteData.h"
#include "Utility/DataAsset/Variable/IVariable.h"
#include "Utility/Search/ISearch.h"
#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_DataAsset_Utility {

// Pictures in order (one per level), as a variable, as a lookup by index and as the item list of
// a scroll adapter. The scroll list is a cache of boxed copies, built on the first request after
// the asset is enabled: later changes to `container` show only after it is enabled again.
class SpriteDataContainerSO : public tarn::DataAsset,
                              public IVariable<std::vector<SpriteData>>,
                              public ISearch<int, SpriteData>,
                              public Scroller_Game::IScrollerDataContainer {
    TARN_REFLECTABLE;

public:
    std::vector<SpriteData>& VariableCustom() override { return container; }
    void SetVariableCustom(std::vector<SpriteData> value) override { container = std::move(value); }

    const std::vector<std::any>& ScrollerDataContainer() override;
    // A key past the end gives the first record; a negative key does too. With no records at
    // all the result is an empty record.
    SpriteData Search(int keySearch) override;

    void OnEnable() override { scrollerDataContainer.clear(); }

private:
    std::string description;
    std::vector<SpriteData> container;
    std::vector<std::any> scrollerDataContainer;
};

}  // namespace Tarn_DataAsset_Utility
