/*
 * Walks the chunks of a WAVE image held in memory, checks the format and turns the sample bytes
 * into 16-bit interleaved PCM. Decode() notes the format and the place of the first data chunk
 * while walking and converts only afterwards, so either may come first. Each chunk's size is
 * checked against the bytes left before its body is read, and the output is written only once
 * everything has passed.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace fc {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFmtMinBytes = 16;
constexpr size_t kFmtExtensibleBytes = 40;

// Built byte by byte, so the result does not depend on the host's byte order or on alignment.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct FmtChunk {
    bool found = false;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Checks the format chunk's body and fills `fmt`. Only plain PCM is taken:
// compressed WAV variants (ADPCM, float, mu-law) are refused by name of tag.
bool ReadFmt(const uint8_t* body, size_t size, FmtChunk& fmt, std::string& error) {
    if (size < kFmtMinBytes) {
        error = "the fmt chunk is " + std::to_string(size) + " bytes, at least 16 are needed";
        return false;
    }
    uint16_t tag = Read16(body);
    if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the real format tag.
        if (size < kFmtExtensibleBytes) {
            error = "the extensible fmt chunk is too short";
            return false;
        }
        tag = Read16(body + 24);
    }
    if (tag != kFormatPcm) {
        error = "format tag " + std::to_string(tag) + " is not supported (only PCM, tag 1)";
        return false;
    }
    fmt.channels = Read16(body + 2);
    fmt.sampleRate = Read32(body + 4);
    fmt.blockAlign = Read16(body + 12);
    fmt.bitsPerSample = Read16(body + 14);
    if (fmt.channels != 1 && fmt.channels != 2) {
        error = std::to_string(fmt.channels) + " channels are not supported (only 1 or 2)";
        return false;
    }
    if (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16) {
        error = std::to_string(fmt.bitsPerSample) + "-bit samples are not supported (only 8 or 16)";
        return false;
    }
    // The upper bound also keeps the later cast to int in range.
    if (fmt.sampleRate == 0 || fmt.sampleRate > 384000) {
        error = "sample rate " + std::to_string(fmt.sampleRate) + " is out of range";
        return false;
    }
    // For 2 channels of 16 bits this must be 2 * 16 / 8 = 4. The check also rules out a zero block
    // align, which ConvertSamples() divides by.
    if (fmt.blockAlign != fmt.channels * fmt.bitsPerSample / 8) {
        error = "block align " + std::to_string(fmt.blockAlign) + " does not match " +
                std::to_string(fmt.channels) + " channels of " + std::to_string(fmt.bitsPerSample) +
                " bits";
        return false;
    }
    fmt.found = true;
    return true;
}

void ConvertSamples(const uint8_t* data, size_t bytes, const FmtChunk& fmt, DecodedPcm& out) {
    // A trailing partial frame (a writer cut short mid-frame) is dropped.
    size_t frames = bytes / fmt.blockAlign;
    size_t count = frames * fmt.channels;
    out.samples.resize(count);
    if (fmt.bitsPerSample == 8) {
        for (size_t i = 0; i < count; ++i) {
            // Unsigned bytes are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            out.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            // The cast takes the 16 bits as a signed value: 0xFFFF becomes -1.
            out.samples[i] = static_cast<int16_t>(Read16(data + 2 * i));
        }
    }
    out.channels = fmt.channels;
    out.sampleRate = static_cast<int>(fmt.sampleRate);
}

}  // namespace

// The length test must come first, because the tags are read up to byte 11.
bool WavDecoder::Recognises(std::span<const uint8_t> bytes) {
    return bytes.size() >= kRiffHeaderBytes && IsTag(bytes.data(), "RIFF") &&
           IsTag(bytes.data() + 8, "WAVE");
}

bool WavDecoder::Decode(std::span<const uint8_t> bytes, DecodedPcm& out, std::string& error) {
    if (!Recognises(bytes)) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    FmtChunk fmt;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t at = kRiffHeaderBytes;
    // The RIFF size field is often wrong in the wild; the real file length rules.
    while (at + kChunkHeaderBytes <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        size_t size = Read32(header + 4);
        // Cannot wrap below zero, because the loop condition has made sure that the chunk header
        // fits.
        size_t remain = bytes.size() - at - kChunkHeaderBytes;
        if (size > remain) {
            error = "truncated: the '" + std::string(reinterpret_cast<const char*>(header), 4) +
                    "' chunk needs " + std::to_string(size) + " bytes, " + std::to_string(remain) +
                    " remain";
            return false;
        }
        const uint8_t* body = header + kChunkHeaderBytes;
        if (IsTag(header, "fmt ")) {
            if (!ReadFmt(body, size, fmt, error)) return false;
        } else if (IsTag(header, "data") && data == nullptr) {
            // Later data chunks are skipped; an empty first one still counts, as its body pointer
            // is not null.
            data = body;
            dataBytes = size;
        }
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14. If the pad byte is missing at the very
        // end, the walk just stops.
        at += kChunkHeaderBytes + size + (size & 1u);
    }
    if (!fmt.found) {
        error = "no fmt chunk";
        return false;
    }
    if (data == nullptr) {
        error = "no data chunk";
        return false;
    }
    ConvertSamples(data, dataBytes, fmt, out);
    return true;
}

}  // namespace fc
