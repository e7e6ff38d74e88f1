#include "Audio/AudioManager.h"

#include "Events/GameEventUtility.h"
#include "Utility/Logger/ColorLogger.h"
#include "Utility/Logger/GameLogger.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Tarn_Audio {

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

void AudioManager::Start() {
    runtime().DontDestroyOnLoad(&gameObject());

    listAudioSourcePool.clear();
    for (int i = 0; i < amountPoolStart; ++i) listAudioSourcePool.emplace_back(NewAudioSource());

    dicAudioClipData.clear();
    for (const AudioClipData& row : arrAudioClipData) {
        if (dicAudioClipData.count(row.clipId)) {
            GameLogger::LogColor("Dupplicate Clip ", ColorLogger::Rede67300, {row.clipId});
            continue;
        }
        dicAudioClipData.emplace(row.clipId, row);
    }

    GameEventUtility::SubscribeEvent(*this, _onMusicChangedEvent, _musicChangedEvent,
                                     GameEventData::Bind<&AudioManager::MusicChangedListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onSoundChangedEvent, _soundChangedEvent,
                                     GameEventData::Bind<&AudioManager::SoundChangedListener>(this));

    // The switches saved in an earlier run hold from the first sound on: nothing raises the
    // change channels at start, and the manager only listens from now.
    SoundChangedListener({});
    MusicChangedListener({});
}

void AudioManager::OnDestroy() {
    _musicChangedEvent->isRemovelistener = true;
    _soundChangedEvent->isRemovelistener = true;
}

const AudioClipData* AudioManager::SearchAudioClipData(const std::string& clipId) const {
    auto found = dicAudioClipData.find(clipId);
    return found == dicAudioClipData.end() ? nullptr : &found->second;
}

tarn::AudioSource* AudioManager::NewAudioSource() {
    // Made under the manager at once: parenting keeps no world placement of its own.
    tarn::GameObject* object = runtime().CreateGameObject("audio_source", &transform());
    object->transform().SetPosition(tarn::Vector3(0, 0, 0));
    object->transform().SetLocalScale(tarn::Vector3::One());
    auto* source = object->AddComponent<tarn::AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

tarn::AudioSource* AudioManager::RegisterAudioSource() {
    for (const auto& pooled : listAudioSourcePool) {
        // A pooled source destroyed from outside is passed over rather than brought back.
        if (pooled && !pooled->isPlaying()) return pooled.get();
    }
    // Every source is busy: the pool grows by one, so the sound switch and Stop reach the new
    // source and later sounds reuse it, and the pool ends no larger than the most sounds ever
    // played together.
    tarn::AudioSource* source = NewAudioSource();
    source->SetMute(_soundMuted);
    listAudioSourcePool.emplace_back(source);
    return source;
}

tarn::AudioSource* AudioManager::Play(const std::string& clipId) {
    const AudioClipData* row = SearchAudioClipData(clipId);
    if (!row) {
        GameLogger::LogColor(clipId, ColorLogger::Rede63900, {"Not Found"});
        return nullptr;
    }
    tarn::AudioSource* source = RegisterAudioSource();
    if (loggerPlaySound) GameLogger::LogColor("Sound PlayLevel : ", tarn::Color(0, 1, 1, 1), {clipId});
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("audio.play", {{"clip", row->audioClip ? row->audioClip->Origin() : clipId}});
    source->SetClip(row->audioClip);
    source->Play();
    return source;
}

void AudioManager::PlayBGM(std::shared_ptr<tarn::AudioClip> clip) {
    if (!bgm) return;
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("audio.bgm", {{"clip", clip ? clip->Origin() : ""}});
    bgm->SetClip(std::move(clip));
    bgm->Play();
}

void AudioManager::StopBGM() {
    if (bgm) bgm->Stop();
}

void AudioManager::MusicMute(bool isMute) {
    if (bgm) bgm->SetMute(isMute);
}

void AudioManager::SoundMute(bool isMute) {
    _soundMuted = isMute;
    for (const auto& pooled : listAudioSourcePool) {
        if (pooled) pooled->SetMute(isMute);
    }
}

void AudioManager::Stop() {
    for (const auto& pooled : listAudioSourcePool) {
        if (pooled) pooled->Stop();
    }
}

bool AudioManager::SwitchOn(IntSaveAndLoadSO& saved) {
    const int value = saved.Variable();
    if (value == 0 || value == 1) return value == 1;
    // A damaged or hand-edited store: the nearest switch position, kept so that every control
    // showing the switch agrees with what is heard, and reported once.
    const int nearest = value > 1 ? 1 : 0;
    tarn::Log::Warning("saved switch '" + saved.Key() + "' holds " + std::to_string(value) + ", not 0 or 1; it is set to " +
                       std::to_string(nearest) + (nearest == 1 ? " (on)" : " (off)"));
    saved.Save(nearest);
    return nearest == 1;
}

void AudioManager::SoundChangedListener(const GameEventPayload&) {
    if (_soundOnSave) SoundMute(!SwitchOn(*_soundOnSave));
}

void AudioManager::MusicChangedListener(const GameEventPayload&) {
    if (_musicOnSave) MusicMute(!SwitchOn(*_musicOnSave));
}

}  // namespace Tarn_Audio

TARN_REFLECT(Tarn_Audio::AudioManager, "AudioManager") {
    using Tarn_Audio::AudioManager;
    type.Field("loggerPlaySound", &AudioManager::loggerPlaySound)
        .Field("bgm", &AudioManager::bgm)
        .Field("_soundOnSave", &AudioManager::_soundOnSave)
        .Field("_onSoundChangedEvent", &AudioManager::_onSoundChangedEvent)
        .Field("_musicOnSave", &AudioManager::_musicOnSave)
        .Field("_onMusicChangedEvent", &AudioManager::_onMusicChangedEvent)
        .Field("listAudioSourcePool", &AudioManager::listAudioSourcePool)
        .Field("arrAudioClipData", &AudioManager::arrAudioClipData)
        .Describe("the table of sounds content plays by name")
        .Operation("Play", &AudioManager::Play)
        .Describe("plays a sound of the table by name")
        .Operation("SoundMute", &AudioManager::SoundMute)
        .Operation("MusicMute", &AudioManager::MusicMute)
        .Operation("StopBGM", &AudioManager::StopBGM)
        .Operation("Stop", &AudioManager::Stop);
}
