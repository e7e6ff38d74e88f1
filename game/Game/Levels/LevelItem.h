#pragma once

#include <any>
#include <string>

#include "Events/GameEventSO.h"
#include "Scroller_Extension/UIScrollItem.h"
#include "Utility/DataAsset/Sprite/SpriteData.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

// One tile of the level list: the level's picture, "Level N" and, for a level below the furthest
// one reached, its finished mark. Tapping it makes that level the one to play, asks the game to
// replay from it and closes the list's popup; the furthest level reached is left as it is. It
// answers one tap per enabling: the tap unwires it from its button at once.
class LevelItem : public Scroller_Game::UIScrollItem {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void OnDisable() override;

    void Setup(const std::any& data) override;
    void OnLevelSelected();

    const Tarn_DataAsset_Utility::SpriteData& ItemData() const { return _itemData; }

private:
    tarn::Button* ItemButton();

    tarn::Ref<Tarn_GameEvent::GameEventSO> _onReplayLevelEvent;
    tarn::Ref<IntSaveAndLoadSO> _lastLevel;
    tarn::Ref<tarn::UiImage> _avatar;
    tarn::Ref<tarn::Text> _infoText;
    std::string _sb;
    Tarn_DataAsset_Utility::SpriteData _itemData;
    tarn::Ref<tarn::Button> _button;
    tarn::Ref<IntSaveAndLoadSO> _furthestLevel;
    tarn::Ref<tarn::GameObject> _finishedMark;
};
