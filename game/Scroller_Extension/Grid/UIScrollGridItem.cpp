/*
 * Fills one grid row from its slice of the list, using a pool of item views built by a Setup that
 * finds the pool empty. Each call hides the whole pool and then shows as many items as the slice
 * and the pool both have.
 */
#include "Scroller_Extension/Grid/UIScrollGridItem.h"

#include <memory>

#include "Utility/Logger/GameLogger.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Scroller_Game {

void UIScrollGridItem::Setup(const std::vector<std::any>& listData, int numberOfCellsPerRow) {
    this->numberOfCellsPerRow = numberOfCellsPerRow;
    // Items already in listScrollItems, which is a reflected field, keep the pool from being
    // built; once built, its size no longer follows numberOfCellsPerRow.
    if (listScrollItems.empty() && scrollItemPrefab) {
        for (int column = 0; column < numberOfCellsPerRow; ++column) {
            tarn::GameObject* element =
                runtime().CreateGameObject("Element", &transform(), std::make_unique<tarn::RectTransform>());
            element->transform().SetLocalScale(tarn::Vector3::One());
            tarn::GameObject* clone = runtime().Instantiate(*scrollItemPrefab, &element->transform(), false);
            auto* item = clone ? clone->GetComponent<UIScrollItem>() : nullptr;
            if (!item) {
                GameLogger::LogError("Scroll Item Prefab Has No UIScrollItem ", {gameObject().name()});
                if (clone) runtime().Destroy(clone);
                continue;
            }
            listScrollItems.emplace_back(item);
        }
    }
    // Hiding the items first keeps a reused row from showing leftovers when its new data is
    // shorter.
    for (const auto& item : listScrollItems) {
        if (item) item->gameObject().SetActive(false);
    }
    const int poolSize = static_cast<int>(listScrollItems.size());
    for (std::size_t i = 0; i < listData.size() && i < listScrollItems.size(); ++i) {
        UIScrollItem* item = listScrollItems[i].get();
        if (!item) continue;
        // Row 2 with a pool of 3 numbers its items 6, 7 and 8, which at 3 per row are their places
        // in the flat list.
        item->SetCellIndex(cellIndex() * poolSize + static_cast<int>(i));
        item->Setup(listData[i]);
        item->gameObject().SetActive(true);
    }
}

}  // namespace Scroller_Game

TARN_REFLECT(Scroller_Game::UIScrollGridItem, "UIScrollGridItem") {
    using Scroller_Game::UIScrollGridItem;
    type.Base<tarn::ScrollCellView>()
        .Field("scrollItemPrefab", &UIScrollGridItem::scrollItemPrefab)
        .Field("numberOfCellsPerRow", &UIScrollGridItem::numberOfCellsPerRow)
        .Field("listScrollItems", &UIScrollGridItem::listScrollItems);
}
