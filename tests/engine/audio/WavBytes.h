#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::test {

// Builds RIFF files chunk by chunk, so tests can make exact and broken WAVs.
struct RiffChunk {
    std::string id;
    std::vector<std::uint8_t> body;
    std::uint32_t claimedSize = 0;  // written in place of the body's size when not 0
};

inline void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline RiffChunk FmtChunk(int tag, int channels, int rate, int bits, int blockAlign = 0) {
    if (blockAlign == 0) blockAlign = channels * bits / 8;
    RiffChunk chunk{"fmt ", {}};
    PutLe(chunk.body, tag, 2);
    PutLe(chunk.body, channels, 2);
    PutLe(chunk.body, rate, 4);
    PutLe(chunk.body, static_cast<std::uint64_t>(rate) * blockAlign, 4);
    PutLe(chunk.body, blockAlign, 2);
    PutLe(chunk.body, bits, 2);
    return chunk;
}

// The extensible form, whose encoding is the first two bytes of the sub-format id.
inline RiffChunk ExtensibleFmtChunk(int subTag, int channels, int rate, int bits) {
    RiffChunk chunk = FmtChunk(0xFFFE, channels, rate, bits);
    PutLe(chunk.body, 22, 2);
    PutLe(chunk.body, bits, 2);
    PutLe(chunk.body, 0, 4);
    PutLe(chunk.body, subTag, 2);
    const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                   0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    chunk.body.insert(chunk.body.end(), rest, rest + 14);
    return chunk;
}

inline RiffChunk DataChunk(std::size_t bytes) {
    RiffChunk chunk{"data", std::vector<std::uint8_t>(bytes)};
    // A quiet ramp rather than silence, so a decoder has something to chew on.
    for (std::size_t i = 0; i < bytes; ++i) chunk.body[i] = static_cast<std::uint8_t>(i & 0x0F);
    return chunk;
}

inline std::vector<std::uint8_t> RiffBytes(const std::vector<RiffChunk>& chunks, const char* form = "WAVE") {
    std::vector<std::uint8_t> body(form, form + 4);
    for (const RiffChunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        PutLe(body, chunk.claimedSize ? chunk.claimedSize : chunk.body.size(), 4);
        body.insert(body.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2) body.push_back(0);
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    PutLe(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A plain 16-bit PCM file of the given frames.
inline std::vector<std::uint8_t> PcmWav(int rate, int channels, std::size_t frames) {
    return RiffBytes({FmtChunk(1, channels, rate, 16), DataChunk(frames * channels * 2)});
}

}  // namespace tarn::test
