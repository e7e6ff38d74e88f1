#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Audio/AudioClipData.h"
#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "Utility/SingletonComponent/SingletonComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Audio {

// Plays the game's effects by clip id on a pool of sources made when it starts, and its music on
// `bgm`. Created once per run from "Prefab/AudioManager" (AudioManagerInitializeOnLoad) and kept
// across scene changes. The saved sound and music switches (1 on, 0 off) take effect when it
// starts and whenever their change channels are raised.
class AudioManager : public SingletonComponent<AudioManager> {
    TARN_REFLECTABLE;

public:
    // The source now playing the clip of `clipId`, or none when the id is not in the table.
    tarn::AudioSource* Play(const std::string& clipId);
    void PlayBGM(std::shared_ptr<tarn::AudioClip> clip);
    // Every effect source, and those made later; `bgm` is left alone.
    void SoundMute(bool isMute);
    void MusicMute(bool isMute);
    void StopBGM();
    void Stop();

    tarn::AudioSource* Bgm() const { return bgm.get(); }
    const std::vector<tarn::Ref<tarn::AudioSource>>& ListAudioSourcePool() const { return listAudioSourcePool; }

    void Start() override;
    void OnDestroy() override;

private:
    const AudioClipData* SearchAudioClipData(const std::string& clipId) const;
    tarn::AudioSource* NewAudioSource();
    tarn::AudioSource* RegisterAudioSource();
    void MusicChangedListener(const Tarn_GameEvent::GameEventPayload& data);
    void SoundChangedListener(const Tarn_GameEvent::GameEventPayload& data);
    // Whether a saved switch is on; a value other than 0 or 1 is reported and saved as the
    // nearest of the two.
    static bool SwitchOn(IntSaveAndLoadSO& saved);

    bool loggerPlaySound = false;
    tarn::Ref<tarn::AudioSource> bgm;
    tarn::Ref<IntSaveAndLoadSO> _soundOnSave;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onSoundChangedEvent;
    tarn::Ref<IntSaveAndLoadSO> _musicOnSave;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onMusicChangedEvent;
    std::vector<tarn::Ref<tarn::AudioSource>> listAudioSourcePool;
    std::vector<AudioClipData> arrAudioClipData;
    std::shared_ptr<Tarn_GameEvent::GameEventData> _soundChangedEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    std::shared_ptr<Tarn_GameEvent::GameEventData> _musicChangedEvent = std::make_shared<Tarn_GameEvent::GameEventData>();
    int amountPoolStart = 5;
    std::unordered_map<std::string, AudioClipData> dicAudioClipData;
    bool _soundMuted = false;
};

}  // namespace Tarn_Audio
