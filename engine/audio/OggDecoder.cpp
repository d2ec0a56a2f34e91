#include "engine/audio/OggDecoder.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The Debian package ships stb_vorbis compiled into libstb; the header is
// used for its declarations only.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace fc {

bool OggDecoder::Recognises(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool OggDecoder::Decode(std::span<const uint8_t> bytes, DecodedPcm& out, std::string& error) {
    if (!Recognises(bytes)) {
        error = "not an Ogg file";
        return false;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the Ogg file is too large";
        return false;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                          &rate, &decoded);
    if (frames < 0 || decoded == nullptr) {
        std::free(decoded);
        error = "the Ogg Vorbis stream could not be decoded";
        return false;
    }
    if (frames == 0) {
        // A stream cut short inside its headers or first pages decodes to nothing.
        std::free(decoded);
        error = "the Ogg Vorbis stream holds no audio (cut short?)";
        return false;
    }
    if (channels != 1 && channels != 2) {
        std::free(decoded);
        error = std::to_string(channels) + " channels are not supported (only 1 or 2)";
        return false;
    }
    size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    out.samples.assign(decoded, decoded + count);
    std::free(decoded);  // stb_vorbis allocates with malloc
    out.channels = channels;
    out.sampleRate = rate;
    return true;
}

}  // namespace fc
