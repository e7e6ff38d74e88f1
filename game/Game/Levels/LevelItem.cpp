/*
 * Fills a list tile from the data given to Setup and turns a tap into a saved level choice
 * followed by an event. The button is wired on enabling and cleared on disabling, while Setup
 * leaves that wiring alone. The cell index ties the parts together: it gives the label, decides
 * the mark and is the value saved.
 */
#include "Game/Levels/LevelItem.h"

#include "Game/Popup/TarnPopupContainer.h"
#include "Utility/StringBuilderUtility.h"

using Tarn_DataAsset_Utility::SpriteData;

tarn::Button* LevelItem::ItemButton() {
    if (!_button) _button = GetComponent<tarn::Button>();
    return _button.get();
}

void LevelItem::OnEnable() {
    if (tarn::Button* button = ItemButton()) button->onClick().AddListener([this] { OnLevelSelected(); });
}

void LevelItem::OnDisable() {
    if (tarn::Button* button = ItemButton()) button->onClick().RemoveAllListeners();
}

void LevelItem::Setup(const std::any& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // or empty payload leaves the tile unchanged.
    const auto* record = std::any_cast<SpriteData>(&data);
    if (!record) return;
    _itemData = *record;
    if (_avatar) _avatar->SetSprite(_itemData.image.get());
    _sb.clear();
    _sb += "Level ";
    StringBuilderUtility::AppendText(_sb, cellIndex() + 1);
    if (_infoText) _infoText->SetText(_sb);
    // Indices start at 0: with 3 stored, cells 0 to 2 show the mark and cell 3, labelled "Level
    // 4", does not.
    if (_finishedMark) _finishedMark->SetActive(_furthestLevel && cellIndex() < _furthestLevel->Variable());
}

void LevelItem::OnLevelSelected() {
    if (tarn::Button* button = ItemButton()) button->onClick().RemoveAllListeners();
    // Saved before the event is raised, so that a listener reading _lastLevel finds the new
    // choice.
    if (_lastLevel) _lastLevel->Save(cellIndex());
    if (_onReplayLevelEvent) _onReplayLevelEvent->Raise(this);
    if (auto* popups = Tarn_Popup::TarnPopupContainer::Instance()) popups->HideLastPopup();
}

TARN_REFLECT(LevelItem, "LevelItem") {
    type.Base<Scroller_Game::UIScrollItem>()
        .Field("_onReplayLevelEvent", &LevelItem::_onReplayLevelEvent)
        .Field("_lastLevel", &LevelItem::_lastLevel)
        .Field("_avatar", &LevelItem::_avatar)
        .Field("_infoText", &LevelItem::_infoText)
        .Field("_itemData", &LevelItem::_itemData)
        .Field("_button", &LevelItem::_button)
        .Field("_furthestLevel", &LevelItem::_furthestLevel)
        .Field("_finishedMark", &LevelItem::_finishedMark)
        .Operation("OnLevelSelected", &LevelItem::OnLevelSelected);
}
