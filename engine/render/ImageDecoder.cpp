#include "engine/render/ImageDecoder.h"

// The decoder's code comes compiled in Debian's libstb; only its declarations here.
#include <stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace fc {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsPng(const uint8_t* d, size_t n) {
    return n >= 8 && std::memcmp(d, kPngSignature, 8) == 0;
}
bool IsJpeg(const uint8_t* d, size_t n) {
    return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff;
}

uint32_t ReadBig32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
};

int PngChannels(int colour) {
    switch (colour) {
        case 0:
            return 1;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

// Bytes of the unpacked rows of a w x h pass, with the filter byte per row.
uint64_t RowsBytes(uint64_t w, uint64_t h, uint64_t bitsPerPixel) {
    if (w == 0 || h == 0) return 0;
    return h * ((w * bitsPerPixel + 7) / 8 + 1);
}

uint64_t UnpackedBytes(const PngHeader& h) {
    const uint64_t bits = static_cast<uint64_t>(h.depth) * PngChannels(h.colour);
    if (h.interlace == 0) return RowsBytes(h.width, h.height, bits);
    // The seven passes of the interlaced order: start and step in x and y.
    static constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& p : kPass) {
        const uint64_t w = (h.width + p[2] - 1 - p[0]) / p[2];
        const uint64_t rows = (h.height + p[3] - 1 - p[1]) / p[3];
        if (h.width > static_cast<uint32_t>(p[0]) && h.height > static_cast<uint32_t>(p[1]))
            total += RowsBytes(w, rows, bits);
    }
    return total;
}

// Walks the chunks, gathers the compressed pixels and unpacks them into a
// buffer of exactly the size the header states: the decoder itself would
// grow its buffer for as long as the data goes on (a few MiB of zeros unpack
// to gigabytes).
bool CheckPngUnpackedSize(const uint8_t* d, size_t n, std::string& error) {
    PngHeader header;
    std::vector<uint8_t> packed;
    bool haveHeader = false;
    bool haveEnd = false;
    for (size_t at = 8; at + 12 <= n && !haveEnd;) {
        const uint32_t length = ReadBig32(d + at);
        if (length > n - at - 12) return true;  // cut off: as without an end
        const uint8_t* type = d + at + 4;
        const uint8_t* body = d + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            header = {ReadBig32(body), ReadBig32(body + 4), body[8], body[9], body[12]};
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            haveEnd = true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    // Without these the decoder refuses the file before it unpacks anything.
    if (!haveHeader || !haveEnd || PngChannels(header.colour) == 0) return true;
    const uint64_t expected = UnpackedBytes(header);
    if (expected == 0 || expected > INT_MAX - 1 || packed.size() > INT_MAX) return true;
    // One byte more than stated, so a stream that goes on is caught.
    std::vector<char> unpacked(static_cast<size_t>(expected) + 1);
    const int got = stbi_zlib_decode_buffer(unpacked.data(), static_cast<int>(unpacked.size()),
                                            reinterpret_cast<const char*>(packed.data()),
                                            static_cast<int>(packed.size()));
    if (got < 0 || static_cast<uint64_t>(got) > expected) {
        error = "PNG pixel data does not unpack to the size its header states";
        return false;
    }
    return true;
}

struct PixelsDeleter {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

bool ImageDecoder::Decode(const uint8_t* data, size_t size, const ImageDecodeLimits& limits,
                          Image& out, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "empty picture";
        return false;
    }
    if (size > limits.maxBytes || size > INT_MAX) {
        error = "picture file larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    const bool png = IsPng(data, size);
    if (!png && !IsJpeg(data, size)) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    const int length = static_cast<int>(size);
    int w = 0;
    int h = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0) {
        error = std::string("unreadable picture header: ") + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than " + std::to_string(limits.maxWidth) + " x " +
                std::to_string(limits.maxHeight);
        return false;
    }
    if (png && !CheckPngUnpackedSize(data, size, error)) return false;
    int dw = 0;
    int dh = 0;
    std::unique_ptr<stbi_uc, PixelsDeleter> pixels(
        stbi_load_from_memory(data, length, &dw, &dh, &channels, 4));
    if (!pixels) {
        error = std::string("undecodable picture: ") + stbi_failure_reason();
        return false;
    }
    if (dw != w || dh != h) {
        error = "picture size differs from its header";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * 4);
    ++out.version;
    return true;
}

}  // namespace fc
