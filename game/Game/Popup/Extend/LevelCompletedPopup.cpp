/*
 * Dresses the win panel for the saved level: the characters are switched off, one is chosen by
 * level and set dancing, and the end-of-game popup is scheduled once the saved level has reached
 * the length of the level list. Both the choice of character and the end check read the level
 * through LastLevelValue, so progress must be saved before Show runs. The ad banner goes on at the
 * end of Show and off in Hide.
 */
#include "Game/Popup/Extend/LevelCompletedPopup.h"

#include "Ads/Core/AdvertisementsManager.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void LevelCompletedPopup::Show(const Tarn_GameEvent::GameEventPayload& data) {
    // The popup object is reused between wins, so the character of an earlier win may still be
    // active and would otherwise dance beside the new one.
    ReturnDefault();
    TarnPopup::Show(data);

    DanceAnimationData* dance = FindCharacterDance();
    if (dance && dance->CharacterDance) {
        tarn::SkeletonGraphic& character = *dance->CharacterDance;
        character.gameObject().SetActive(true);
        if (!dance->AnimationNames.empty()) {
            const int count = static_cast<int>(dance->AnimationNames.size());
            const int i = runtime().random().Range(0, count);
            if (tarn::AnimationState* state = character.AnimationState()) state->SetAnimation(0, dance->AnimationNames[i], true);
        }
    }

    const int levelsLength = _levelsContainerSO ? _levelsContainerSO->LevelsLength() : 0;
    // The win has already saved the level after the one won: past the end means the last one.
    if (_levelsContainerSO && LastLevelValue() >= levelsLength) {
        // With 10 levels the indices run from 0 to 9; winning index 9 saves 10, and 10 >= 10 lands
        // here. The null check on the list matters because a missing list counts as length 0,
        // which level 0 would already satisfy.
        StartRoutine(OpenLevelsDonePopup());
        if (_isCompletedAllLevel) _isCompletedAllLevel->Save(1);
    }

    if (AdvertisementsManager* ads = AdvertisementsManager::Instance()) ads->VisibleMRec(true);
}

void LevelCompletedPopup::Hide(const Tarn_GameEvent::GameEventPayload& data) {
    TarnPopup::Hide(data);
    if (AdvertisementsManager* ads = AdvertisementsManager::Instance()) ads->VisibleMRec(false);
}

void LevelCompletedPopup::ReturnDefault() {
    for (auto it = _arrDanceAnimationData.rbegin(); it != _arrDanceAnimationData.rend(); ++it) {
        if (it->CharacterDance) it->CharacterDance->gameObject().SetActive(false);
    }
}

LevelCompletedPopup::DanceAnimationData* LevelCompletedPopup::FindCharacterDance() {
    if (_arrDanceAnimationData.empty()) return nullptr;
    const int lastLevel = LastLevelValue();
    // Searching from the back makes the list order matter: entries need ascending minLevel. With
    // 0, 5 and 10 and a saved level of 7, the entry for 10 is passed over and the one for 5 is
    // taken.
    for (auto it = _arrDanceAnimationData.rbegin(); it != _arrDanceAnimationData.rend(); ++it) {
        if (it->minLevel <= lastLevel) return &*it;
    }
    return &_arrDanceAnimationData.back();
}

tarn::Routine LevelCompletedPopup::OpenLevelsDonePopup() {
    co_await tarn::WaitForSeconds(kLevelsDoneDelay);
    if (auto* popups = Tarn_Popup::TarnPopupContainer::Instance()) popups->Show("levels_done");
}

int LevelCompletedPopup::LastLevelValue() const { return _lastLevel ? _lastLevel->Variable() : 0; }

TARN_REFLECT(LevelCompletedPopup::DanceAnimationData, "LevelCompletedPopup.DanceAnimationData") {
    using Data = LevelCompletedPopup::DanceAnimationData;
    type.Field("name", &Data::name)
        .Field("minLevel", &Data::minLevel)
        .Field("CharacterDance", &Data::CharacterDance)
        .Field("AnimationNames", &Data::AnimationNames);
}

TARN_REFLECT(LevelCompletedPopup, "LevelCompletedPopup") {
    type.Base<Tarn_Popup::TarnPopup>()
        .Field("_arrDanceAnimationData", &LevelCompletedPopup::_arrDanceAnimationData)
        .Field("_lastLevel", &LevelCompletedPopup::_lastLevel)
        .Field("_isCompletedAllLevel", &LevelCompletedPopup::_isCompletedAllLevel)
        .Field("_levelsContainerSO", &LevelCompletedPopup::_levelsContainerSO);
}
