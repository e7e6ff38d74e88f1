/*
 * Serves an ordered list of pictures by index and as boxed items for a scroll list. Search returns
 * a copy of one record, while ScrollerDataContainer fills a cache from the same records and hands
 * out a reference to it.
 */
#include "Utility/DataAsset/Sprite/SpriteDataContainerSO.h"

#include "Utility/Logger/GameLogger.h"

namespace Tarn_DataAsset_Utility {

const std::vector<std::any>& SpriteDataContainerSO::ScrollerDataContainer() {
    // An empty container leaves the cache empty, so the fill is tried again on the next call.
    if (!scrollerDataContainer.empty()) return scrollerDataContainer;
    for (const SpriteData& record : container) scrollerDataContainer.emplace_back(record);
    return scrollerDataContainer;
}

SpriteData SpriteDataContainerSO::Search(int keySearch) {
    const int count = static_cast<int>(container.size());
    // Both ends fall back to index 0: with 3 records, keys 3 and -1 each give the first one.
    if (keySearch >= count || keySearch < 0) {
        GameLogger::LogColor("Out Of Range ->  Return First Element ", ColorLogger::Rede67300);
        keySearch = 0;
    }
    // Tested after the fallback because index 0 is itself out of range in an empty container.
    if (count == 0) {
        GameLogger::LogError("Out Of Range And Container Is Zero ");
        return {};
    }
    return container[static_cast<std::size_t>(keySearch)];
}

}  // namespace Tarn_DataAsset_Utility

TARN_REFLECT(Tarn_DataAsset_Utility::SpriteData, "SpriteData") {
    using Tarn_DataAsset_Utility::SpriteData;
    type.Field("name", &SpriteData::name).Field("image", &SpriteData::image);
}

TARN_REFLECT(Tarn_DataAsset_Utility::SpriteDataContainerSO, "SpriteDataContainerSO") {
    using Tarn_DataAsset_Utility::SpriteDataContainerSO;
    type.Base<tarn::DataAsset>()
        .Field("description", &SpriteDataContainerSO::description)
        .Field("container", &SpriteDataContainerSO::container);
}
