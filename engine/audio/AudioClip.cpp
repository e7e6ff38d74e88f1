/*
 * Turns the bytes of a WAV or Ogg Vorbis sound into a clip by reading its container headers,
 * without decoding any samples. Load reads the file whole and hands the bytes to FromBytes, which
 * picks a parser from the leading tags. The parser walks the chunks or pages through a Reader and
 * either fills a Header or gives a reason. Parsers must ask Has before U8 or Le, as those two do
 * not check bounds. A clip is made only after a successful parse; failures go through Fail, which
 * logs and gives null.
 */
#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace tarn {

namespace {

// What a parser hands back to FromBytes. A warning does not stop the clip from being made; it is
// only logged.
struct Header {
    AudioFormat format = AudioFormat::Wav;
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
    std::string warning;
};

// Holds a reference, so the bytes must outlive it and stay in place while it is read from.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}

    std::uint64_t Size() const { return _bytes.size(); }
    // Comparing the count with the space left, rather than offset + count with the size, keeps a
    // huge count from wrapping round: in 100 bytes, offset 96 allows a count of at most 4.
    bool Has(std::uint64_t offset, std::uint64_t count) const { return offset <= Size() && count <= Size() - offset; }
    bool Tag(std::uint64_t offset, const char* tag) const {
        std::size_t length = std::strlen(tag);
        return Has(offset, length) && std::memcmp(_bytes.data() + offset, tag, length) == 0;
    }
    std::uint8_t U8(std::uint64_t offset) const { return _bytes[offset]; }
    // Little-endian, so it starts from the last byte: 44 AC 00 00 gives 0x0000AC44, which is
    // 44100.
    std::uint64_t Le(std::uint64_t offset, int count) const {
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = (value << 8) | _bytes[offset + i];
        return value;
    }

private:
    const std::vector<std::uint8_t>& _bytes;
};

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

bool ParseWav(const Reader& in, Header& header, std::string& error) {
    bool haveFormat = false, haveData = false, haveFact = false;
    unsigned tag = 0, subTag = 0, blockAlign = 0;
    std::uint64_t dataSize = 0, factFrames = 0;
    // The chunks start after "RIFF", a four-byte size and "WAVE"; that outer size is not
    // consulted.
    std::uint64_t offset = 12;
    while (in.Has(offset, 8)) {
        std::uint64_t size = in.Le(offset + 4, 4);
        std::uint64_t body = offset + 8;
        if (in.Tag(offset, "fmt ")) {
            if (size < 16 || !in.Has(body, 16)) {
                error = "fmt chunk is too short";
                return false;
            }
            tag = static_cast<unsigned>(in.Le(body, 2));
            header.channels = static_cast<int>(in.Le(body + 2, 2));
            header.sampleRate = static_cast<int>(in.Le(body + 4, 4));
            blockAlign = static_cast<unsigned>(in.Le(body + 12, 2));
            // In the extensible format the real encoding is the first two bytes of the sub-format
            // GUID, 24 bytes into the chunk.
            if (tag == 0xFFFE && size >= 40 && in.Has(body, 40)) subTag = static_cast<unsigned>(in.Le(body + 24, 2));
            haveFormat = true;
        } else if (in.Tag(offset, "fact") && size >= 4 && in.Has(body, 4)) {
            factFrames = in.Le(body, 4);
            haveFact = true;
        } else if (in.Tag(offset, "data")) {
            // A file cut short would play noise or silence where its header promises sound.
            if (!in.Has(body, size)) {
                error = "the data chunk claims " + std::to_string(size) + " bytes but the file holds " +
                        std::to_string(in.Size() - body) + " (the file is cut short)";
                return false;
            }
            dataSize = size;
            haveData = true;
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a body of 5
        // bytes moves on by 6. The size has 32 bits and the offset 64, so the step cannot wrap.
        offset = body + size + (size & 1);
    }
    // `error` must come in empty, since it decides the outcome here. The block align check also
    // guards the division below.
    if (!haveFormat) error = "no fmt chunk";
    else if (!haveData) error = "no data chunk";
    else if (header.channels <= 0) error = "fmt chunk gives 0 channels";
    else if (header.sampleRate <= 0) error = "fmt chunk gives sample rate 0";
    else if (blockAlign == 0) error = "fmt chunk gives block align 0";
    if (!error.empty()) return false;

    // Fixed-size frames count from the data size; compressed encodings need the fact chunk.
    bool plain = tag == 1 || tag == 3 || tag == 6 || tag == 7 || (tag == 0xFFFE && (subTag == 1 || subTag == 3));
    if (plain) {
        // 176400 bytes at a block align of 4 are 44100 frames; a partial frame at the end is not
        // counted.
        header.frames = static_cast<std::int64_t>(dataSize / blockAlign);
    } else if (haveFact) {
        header.frames = static_cast<std::int64_t>(factFrames);
    } else {
        error = "unsupported WAV encoding " + Hex(tag == 0xFFFE ? subTag : tag) + " without a fact chunk";
        return false;
    }
    header.format = AudioFormat::Wav;
    return true;
}

// The length of a Vorbis stream is the granule position (sample count) of its last page.
bool ParseOgg(const Reader& in, Header& header, std::string& error) {
    std::uint64_t offset = 0, serial = 0, lastGranule = 0;
    bool first = true, ended = false;
    while (offset < in.Size()) {
        if (!in.Tag(offset, "OggS")) {
            error = "no Ogg page at byte " + std::to_string(offset);
            return false;
        }
        if (!in.Has(offset, 27)) {
            error = "Ogg page at byte " + std::to_string(offset) + " is cut short";
            return false;
        }
        if (in.U8(offset + 4) != 0) {
            error = "unknown Ogg version at byte " + std::to_string(offset);
            return false;
        }
        // A page is a 27-byte header, one length byte per segment, then the body, whose size is
        // the sum of those lengths: at most 255 * 255 = 65025 bytes.
        std::uint64_t segments = in.U8(offset + 26);
        if (!in.Has(offset + 27, segments)) {
            error = "Ogg page at byte " + std::to_string(offset) + " is cut short";
            return false;
        }
        std::uint64_t body = offset + 27 + segments, bodySize = 0;
        for (std::uint64_t i = 0; i < segments; ++i) bodySize += in.U8(offset + 27 + i);
        if (!in.Has(body, bodySize)) {
            error = "Ogg page at byte " + std::to_string(offset) + " is cut short";
            return false;
        }
        std::uint64_t pageSerial = in.Le(offset + 14, 4);
        if (first) {
            // The first page must open with the Vorbis identification header: type 1, "vorbis", a
            // four-byte version, then the channels at byte 11 and the rate at byte 12. Its serial
            // picks the stream to follow.
            if (bodySize < 30 || in.U8(body) != 1 || !in.Tag(body + 1, "vorbis")) {
                error = "not an Ogg Vorbis stream";
                return false;
            }
            header.channels = in.U8(body + 11);
            header.sampleRate = static_cast<int>(in.Le(body + 12, 4));
            serial = pageSerial;
            first = false;
        }
        // Pages of other streams are stepped over. A granule of all ones means that no packet ends
        // on the page, so the last real position stands; flag 0x04 marks the stream's last page.
        if (pageSerial == serial) {
            std::uint64_t granule = in.Le(offset + 6, 8);
            if (granule != ~std::uint64_t{0}) lastGranule = granule;
            ended = (in.U8(offset + 5) & 0x04) != 0;
        }
        offset = body + bodySize;
        // Streams chained after the first one, or bytes trailing it, are not part of this clip.
        if (ended) break;
    }
    if (header.channels <= 0) error = "Vorbis header gives 0 channels";
    else if (header.sampleRate <= 0) error = "Vorbis header gives sample rate 0";
    if (!error.empty()) return false;
    if (!ended) header.warning = "Ogg stream has no end page (file cut short?); its length is taken from the last page";
    header.format = AudioFormat::OggVorbis;
    header.frames = static_cast<std::int64_t>(lastGranule);
    return true;
}

std::shared_ptr<AudioClip> Fail(const std::string& origin, const std::string& reason, std::string* error) {
    std::string message = "audio clip '" + origin + "': " + reason;
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error, std::string origin) {
    if (origin.empty()) origin = path.string();
    std::error_code code;
    if (!std::filesystem::exists(path, code)) return Fail(origin, "file not found", error);
    if (!std::filesystem::is_regular_file(path, code)) return Fail(origin, "not a regular file", error);
    std::uintmax_t size = std::filesystem::file_size(path, code);
    std::ifstream file(path, std::ios::binary);
    // When the size cannot be had, nothing is read and the check below reports it. An empty file
    // passes that check and is reported by FromBytes.
    std::vector<std::uint8_t> bytes(code ? 0 : size);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that did not open, or shrank after its size was taken, fails here instead of giving a
    // clip padded with zeros.
    if (code || !file || static_cast<std::uintmax_t>(file.gcount()) != size) {
        return Fail(origin, "cannot read the file", error);
    }
    return FromBytes(path.stem().string(), std::move(origin), std::move(bytes), error);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string origin, std::vector<std::uint8_t> bytes,
                                                std::string* error) {
    Reader in(bytes);
    Header header;
    std::string reason;
    bool parsed = false;
    if (in.Tag(0, "RIFF") && in.Tag(8, "WAVE")) {
        parsed = ParseWav(in, header, reason);
    } else if (in.Tag(0, "OggS")) {
        parsed = ParseOgg(in, header, reason);
    } else {
        reason = bytes.empty() ? "the file is empty" : "not a WAV or Ogg Vorbis file";
    }
    if (!parsed) return Fail(origin, reason, error);
    if (!header.warning.empty()) Log::Warning("audio clip '" + origin + "': " + header.warning);

    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_origin = std::move(origin);
    clip->_format = header.format;
    clip->_sampleRate = header.sampleRate;
    clip->_channels = header.channels;
    clip->_frames = header.frames;
    clip->_bytes = std::move(bytes);
    return clip;
}

}  // namespace tarn
