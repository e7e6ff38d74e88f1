/*
 * Plays clips through SDL_mixer, giving each voice a mixer channel of its own. Play decodes the
 * clip, or reuses its decoded chunk, takes a free channel and records the voice in `_voices` and
 * its id in `_channelVoices`; the two must change together. When a channel ends, a callback only
 * queues its number under `_finishedMutex`. Update drains that queue on the main thread and
 * restarts or removes the voices, so a voice reads as playing until then.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace tarn {

namespace {

// Written only while the finish callback is not registered, read by it on the audio thread.
std::atomic<MixerAudioDevice*> openDevice{nullptr};
constexpr int kFirstChannels = 16;

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& reason) {
    // SDL_mixer has one global output and its finish callback carries no user data, so a single
    // device can be reached from it.
    if (openDevice.load()) {
        reason = "an SDL_mixer device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = std::string("SDL audio cannot start: ") + SDL_GetError();
        return nullptr;
    }
    // Not fatal: WAV clips can still play without the Ogg decoder.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("audio: SDL_mixer has no Ogg Vorbis decoder, Ogg clips will not play: ") +
                     Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = std::string("SDL_mixer cannot open the audio output: ") + Mix_GetError();
        // Undoes the earlier steps in reverse, so a failed Open leaves nothing started.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
    // Sized by what the mixer really allocated, as the index into this table is the channel
    // number.
    device->_channelVoices.assign(Mix_AllocateChannels(kFirstChannels), VoiceId::None);
    // Set before the callback is registered, so the first report already finds the device.
    openDevice = device.get();
    Mix_ChannelFinished(&MixerAudioDevice::OnChannelFinished);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Log::Info("audio: SDL_mixer open on driver '" + std::string(SDL_GetCurrentAudioDriver()) + "', " +
              std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
    return device;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Unregistered first, so that halting the channels below reports nothing to a device being
    // torn down.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    // Chunks must be freed while the mixer is still open.
    _voices.clear();
    _decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openDevice = nullptr;
}

// Runs on the audio thread, or on the caller's own thread when a channel is halted. SDL_mixer
// functions must not be called from here, so it only takes a note for Update.
void MixerAudioDevice::OnChannelFinished(int channel) {
    MixerAudioDevice* device = openDevice.load();
    if (!device) return;
    std::lock_guard lock(device->_finishedMutex);
    device->_finishedChannels.push_back(channel);
}

VoiceId MixerAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) return VoiceId::None;
    std::shared_ptr<Mix_Chunk> chunk = Decode(clip);
    if (!chunk) return VoiceId::None;
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Error("audio clip '" + clip->Origin() + "': no mixer channel is free: " + Mix_GetError());
        return VoiceId::None;
    }
    // `loop` is what the caller wants and `mixerLoops` what the mixer was told; SetLoop can make
    // them differ.
    Voice voice{clip, chunk, channel, std::clamp(volume, 0.0f, 1.0f), false, loop, loop, 0};
    // Set before the start, so the voice does not begin at the volume the channel's previous voice
    // left behind.
    ApplyVolume(voice);
    if (Mix_PlayChannel(channel, chunk.get(), loop ? -1 : 0) < 0) {
        Log::Error("audio clip '" + clip->Origin() + "': SDL_mixer cannot play it: " + Mix_GetError());
        return VoiceId::None;
    }
    // Incremented before use, so the first id is 1 and does not collide with None.
    VoiceId id{++_lastId};
    _channelVoices[channel] = id;
    _voices.emplace(id, std::move(voice));
    return id;
}

void MixerAudioDevice::Stop(VoiceId voice) {
    Voice* found = Find(voice);
    if (!found) return;
    Release(*found);
    _voices.erase(voice);
}

void MixerAudioDevice::StopAll() {
    // Halting calls OnChannelFinished, which takes `_finishedMutex`, so the lock must not be held
    // yet. The reports it queues are then dropped, or they would end voices started later on the
    // same channels.
    Mix_HaltChannel(-1);
    {
        std::lock_guard lock(_finishedMutex);
        _finishedChannels.clear();
    }
    std::fill(_channelVoices.begin(), _channelVoices.end(), VoiceId::None);
    _voices.clear();
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const { return _voices.contains(voice); }

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* found = Find(voice)) {
        found->volume = std::clamp(volume, 0.0f, 1.0f);
        ApplyVolume(*found);
    }
}

void MixerAudioDevice::SetMuted(VoiceId voice, bool muted) {
    if (Voice* found = Find(voice)) {
        found->muted = muted;
        ApplyVolume(*found);
    }
}

void MixerAudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* found = Find(voice);
    if (!found || found->loop == loop) return;
    found->loop = loop;
    // A voice the mixer plays once is restarted in Update when it ends, if it loops by then.
    if (!found->mixerLoops) return;
    if (loop) {
        // An expiry of 0 removes the one set when looping was turned off. If the channel has
        // already expired, Update sees `loop` set and restarts it.
        Mix_ExpireChannel(found->channel, 0);
        return;
    }
    // The mixer cannot change the repeat count of a sounding channel, so the voice is told to
    // end when its current pass should be over, as counted by Update.
    double left = found->clip->Length() - found->passSeconds;
    // A 2 s clip that is 1.25 s into its pass expires in 750 ms. The minimum of 1 matters because
    // 0 would cancel the expiry and let the voice loop on.
    Mix_ExpireChannel(found->channel, std::max(1, static_cast<int>(std::ceil(left * 1000))));
}

void MixerAudioDevice::Update(double seconds) {
    std::vector<int> finished;
    {
        std::lock_guard lock(_finishedMutex);
        // Swapping keeps the lock short and releases it before the mixer is called below.
        finished.swap(_finishedChannels);
    }
    for (int channel : finished) {
        if (channel < 0 || channel >= static_cast<int>(_channelVoices.size())) continue;
        VoiceId id = _channelVoices[channel];
        Voice* voice = Find(id);
        // A channel without a voice maps to None, which is not in `_voices`, so its report is
        // ignored.
        if (!voice) continue;
        // If the restart fails, the voice falls through and ends like one that does not loop.
        if (voice->loop && Mix_PlayChannel(channel, voice->chunk.get(), -1) >= 0) {
            voice->mixerLoops = true;
            voice->passSeconds = 0;
            continue;
        }
        _channelVoices[channel] = VoiceId::None;
        _voices.erase(id);
    }
    for (auto& [id, voice] : _voices) {
        double length = voice.clip->Length();
        voice.passSeconds += std::max(seconds, 0.0);
        // Keeps the position within the current pass for SetLoop: 1.9 s plus 0.3 s in a 2 s clip
        // becomes 0.2 s. A length of 0 is left out because fmod by 0 gives NaN.
        if (voice.mixerLoops && length > 0) voice.passSeconds = std::fmod(voice.passSeconds, length);
    }
}

std::optional<double> MixerAudioDevice::DecodedLength(const std::shared_ptr<const AudioClip>& clip) {
    std::shared_ptr<Mix_Chunk> chunk = clip ? Decode(clip) : nullptr;
    if (!chunk) return std::nullopt;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The chunk is already in the output format, so its size is measured by that and not by the
    // clip's headers: 16-bit stereo takes 4 bytes a frame, and 176400 bytes at 44100 Hz last 1 s.
    double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
    return chunk->alen / frameBytes / frequency;
}

std::shared_ptr<Mix_Chunk> MixerAudioDevice::Decode(const std::shared_ptr<const AudioClip>& clip) {
    auto found = _decoded.find(clip.get());
    // The key is a bare address, so an entry counts only while its clip is alive. A remembered
    // failure returns its null chunk here without a second attempt.
    if (found != _decoded.end() && !found->second.clip.expired()) return found->second.chunk;
    // A clip that is gone may have left its address to this one; its chunk is dropped here too.
    std::erase_if(_decoded, [](const auto& entry) { return entry.second.clip.expired(); });

    const std::vector<std::uint8_t>& bytes = clip->Bytes();
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the source, whether or not loading succeeds.
    Mix_Chunk* raw = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    std::shared_ptr<Mix_Chunk> chunk;
    if (raw) {
        chunk.reset(raw, Mix_FreeChunk);
    } else {
        // Remembered as undecodable, so a clip played every click is reported once.
        Log::Error("audio clip '" + clip->Origin() + "': SDL_mixer cannot decode it: " + Mix_GetError());
    }
    _decoded[clip.get()] = Decoded{clip, chunk};
    return chunk;
}

int MixerAudioDevice::FreeChannel() {
    auto free = std::find(_channelVoices.begin(), _channelVoices.end(), VoiceId::None);
    if (free != _channelVoices.end()) return static_cast<int>(free - _channelVoices.begin());
    int had = static_cast<int>(_channelVoices.size());
    // Doubles the channels when none is free: 16 become 32, and channel 16, the first new one, is
    // returned. The mixer may grant fewer, so its answer sets the table's size.
    int now = Mix_AllocateChannels(std::max(kFirstChannels, had * 2));
    if (now <= had) return -1;
    _channelVoices.resize(now, VoiceId::None);
    return had;
}

// Frees only the channel; the caller still has to erase the voice from `_voices`.
void MixerAudioDevice::Release(Voice& voice) {
    // Halting reports the end synchronously, if the channel had not already ended; either way
    // the report belongs to this voice and must not reach the channel's next one.
    Mix_HaltChannel(voice.channel);
    {
        std::lock_guard lock(_finishedMutex);
        std::erase(_finishedChannels, voice.channel);
    }
    _channelVoices[voice.channel] = VoiceId::None;
}

void MixerAudioDevice::ApplyVolume(const Voice& voice) const {
    // The mixer counts volume from 0 to 128, so 0.5 becomes 64. Muting leaves the stored volume
    // alone, which is how unmuting brings it back.
    Mix_Volume(voice.channel, voice.muted ? 0 : static_cast<int>(std::lround(voice.volume * MIX_MAX_VOLUME)));
}

// Null for None and for ended voices, which is what turns calls with such ids into no-ops.
MixerAudioDevice::Voice* MixerAudioDevice::Find(VoiceId voice) {
    auto found = _voices.find(voice);
    return found == _voices.end() ? nullptr : &found->second;
}

}  // namespace tarn
