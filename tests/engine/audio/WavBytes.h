/*
 * Appends the fields of a WAV file to a growing byte vector in little-endian order. Nothing is
 * checked or reordered, so the caller writes Header first and then the chunks in file order, and
 * can leave one out or write it wrongly to get a damaged file. Wav16 runs the usual sequence for a
 * complete file.
 */
#pragma once
// Builds RIFF/WAVE file images in memory for the decoder tests.

#include <cstdint>
#include <string>
#include <vector>

namespace fc::test {

struct WavBytes {
    std::vector<uint8_t> bytes;

    // Copies exactly four bytes, so shorter names need padding, as in "fmt ".
    void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    void U16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Header() {
        Tag("RIFF");
        U32(0);  // decoders must not trust this size
        Tag("WAVE");
    }
    void Fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
        Tag("fmt ");
        U32(16);
        U16(tag);
        U16(channels);
        U32(rate);
        U32(rate * channels * bits / 8);
        U16(channels * bits / 8);
        U16(bits);
    }
    void Chunk(const char* tag, const std::vector<uint8_t>& body) {
        Tag(tag);
        U32(static_cast<uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        // Chunks start on even offsets; the pad byte is not counted in the size written above.
        if (body.size() % 2 == 1) bytes.push_back(0);
    }
    void Data16(const std::vector<int16_t>& samples) {
        std::vector<uint8_t> body;
        for (int16_t s : samples) {
            // Going through unsigned keeps the bit pattern for the shift: -32768 is 0x8000 and is
            // stored as 00 80.
            auto u = static_cast<uint16_t>(s);
            body.push_back(static_cast<uint8_t>(u & 0xFF));
            body.push_back(static_cast<uint8_t>(u >> 8));
        }
        Chunk("data", body);
    }
};

// A whole 16-bit file of `frames` frames of the value `level`.
inline std::vector<uint8_t> Wav16(uint32_t channels, uint32_t rate, size_t frames, int16_t level = 1000) {
    WavBytes w;
    w.Header();
    w.Fmt(1, channels, rate, 16);
    w.Data16(std::vector<int16_t>(frames * channels, level));
    return w.bytes;
}

}  // namespace fc::test
