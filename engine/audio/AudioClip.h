#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

enum class AudioFormat { Wav, OggVorbis };

// A sound as it is stored: the encoded file bytes plus what its headers say (format, rate,
// channels, frames). The length is known without decoding, so a clip can be timed by a device
// that never plays it; decoding is the playing device's business.
class AudioClip {
public:
    // Reads a WAV or Ogg Vorbis file, recognised by its content, not its extension. The clip's
    // name is the file name without extension. A missing or broken file logs an error naming
    // the path and gives null; `error`, when given, receives the same message. `origin` names the
    // clip in messages and in Origin() (content gives its path inside the content folder); empty
    // means the path itself.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr,
                                           std::string origin = {});

    // Same as Load for bytes already in memory; `origin` names them in messages.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string origin, std::vector<std::uint8_t> bytes,
                                                std::string* error = nullptr);

    const std::string& Name() const { return _name; }
    const std::string& Origin() const { return _origin; }
    AudioFormat Format() const { return _format; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::int64_t Frames() const { return _frames; }
    double Length() const { return static_cast<double>(_frames) / _sampleRate; }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

private:
    AudioClip() = default;

    std::string _name;
    std::string _origin;
    AudioFormat _format = AudioFormat::Wav;
    int _sampleRate = 1;
    int _channels = 1;
    std::int64_t _frames = 0;
    std::vector<std::uint8_t> _bytes;
};

class FieldCodec;
template <class T>
const FieldCodec& CodecFor();
// Content writes a clip field as the path of its file inside the content folder
// ("sounds/click.wav"); the codec lives in engine/audio/AudioClipCodec.cpp. A type that holds such
// a field includes this header, so that this declaration is seen wherever the field registers.
template <>
const FieldCodec& CodecFor<std::shared_ptr<AudioClip>>();

}  // namespace tarn
