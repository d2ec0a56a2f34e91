#include "engine/render/ImageDecoder.h"

// The decoder's code comes compiled in Debian's libstb; only its declarations here.
#include <stb_image.h>

#include <algorithm>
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
// to gigabytes). `width` x `height` is the size already checked against the
// limits; the buffer is sized from a header of that size only, so a second
// header chunk stating a larger picture cannot make it claim gigabytes.
bool CheckPngUnpackedSize(const uint8_t* d, size_t n, int width, int height, std::string& error) {
    PngHeader header;
    std::vector<uint8_t> packed;
    bool haveHeader = false;
    bool haveEnd = false;
    for (size_t at = 8; at + 12 <= n && !haveEnd;) {
        const uint32_t length = ReadBig32(d + at);
        if (length > n - at - 12) break;  // cut off: as without an end
        const uint8_t* type = d + at + 4;
        const uint8_t* body = d + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            // The decoder refuses a second one too, but only after this check.
            if (haveHeader) {
                error = "PNG with more than one header chunk";
                return false;
            }
            header = {ReadBig32(body), ReadBig32(body + 4), body[8], body[9], body[12]};
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The decoder mishandles an empty one (it copies to a buffer it
            // has not made yet); no encoder writes one.
            if (length == 0) {
                error = "PNG with an empty IDAT chunk";
                return false;
            }
            packed.insert(packed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            haveEnd = true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    // The decoder would refuse such a file too, but only after it has grown
    // its buffer to the length a cut-off chunk claims (up to 4 GiB).
    if (!haveEnd) {
        error = "PNG cut off before its end chunk";
        return false;
    }
    // Without these the decoder refuses the file before it unpacks anything.
    if (!haveHeader || PngChannels(header.colour) == 0) return true;
    if (header.width != static_cast<uint32_t>(width) ||
        header.height != static_cast<uint32_t>(height)) {
        error = "PNG header chunk of " + std::to_string(header.width) + " x " +
                std::to_string(header.height) + " pixels differs from the picture's " +
                std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    if (packed.empty()) {
        error = "PNG without pixel data";
        return false;
    }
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

// A byte of the file as the decoder reads it: 0 past the end.
uint8_t ByteAt(const uint8_t* d, size_t n, size_t at) {
    return at < n ? d[at] : 0;
}

// One Huffman table segment (DHT) starting at `at`, read as the decoder
// reads it: a class/number byte and 16 counts per table, tables until the
// segment's length is used up. False for a table of more than 256 codes,
// which would overrun the decoder's fixed tables; sets bit (class * 4 +
// number) of `defined` for each table defined.
bool JpegTablesFit(const uint8_t* d, size_t n, size_t at, long remaining, unsigned& defined) {
    while (remaining > 0) {
        const uint8_t table = ByteAt(d, n, at);
        long codes = 0;
        for (size_t i = 1; i <= 16; ++i) codes += ByteAt(d, n, at + i);
        if (codes > 256) return false;
        if ((table >> 4) <= 1 && (table & 15) <= 3)
            defined |= 1u << ((table >> 4) * 4 + (table & 15));
        at += static_cast<size_t>(17 + codes);
        remaining -= 17 + codes;
    }
    return true;
}

// The scan header (SOS) at `at` names only tables in `defined` among those
// the decoder will use: both of each component's in a sequential picture; in
// a progressive one the DC table in a first DC scan, the AC table in an AC scan.
bool JpegScanTablesDefined(const uint8_t* d, size_t n, size_t at, bool progressive,
                           unsigned defined) {
    const size_t count = ByteAt(d, n, at);
    const bool firstDc =
        ByteAt(d, n, at + 1 + 2 * count) == 0 && ByteAt(d, n, at + 3 + 2 * count) >> 4 == 0;
    const bool ac = ByteAt(d, n, at + 1 + 2 * count) != 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t tables = ByteAt(d, n, at + 2 + 2 * i);
        const unsigned dc = tables >> 4;
        const unsigned acTable = tables & 15;
        if (dc <= 3 && (!progressive || firstDc) && (defined & (1u << dc)) == 0) return false;
        if (acTable <= 3 && (!progressive || ac) && (defined & (1u << (4 + acTable))) == 0)
            return false;
    }
    return true;
}

// Walks the markers after the start of image, as the decoder finds them
// (a 0xff byte, then the marker; bytes between segments skipped), and checks
// what the decoder takes on trust: every Huffman table fits its fixed
// tables, and every scan uses tables defined before it (the decoder would
// read an undefined one from uninitialised memory).
bool CheckJpegTables(const uint8_t* d, size_t n, std::string& error) {
    unsigned defined = 0;
    bool progressive = false;
    for (size_t at = 2; at + 1 < n;) {
        const uint8_t marker = d[at + 1];
        if (d[at] != 0xff || marker == 0x00 || marker == 0xff) {
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xd9) return true;                                     // end of image
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length
        if (at + 2 > n) return true;
        const size_t length = (size_t{d[at]} << 8) | d[at + 1];
        if (marker == 0xc2) progressive = true;
        if (marker == 0xc4 &&
            !JpegTablesFit(d, n, at + 2, static_cast<long>(length) - 2, defined)) {
            error = "JPEG Huffman table with more than 256 codes";
            return false;
        }
        if (marker == 0xda && !JpegScanTablesDefined(d, n, at + 2, progressive, defined)) {
            error = "JPEG scan using a Huffman table it does not define";
            return false;
        }
        at += std::max<size_t>(length, 2);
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
    if (!png && !CheckJpegTables(data, size, error)) return false;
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
    if (png && !CheckPngUnpackedSize(data, size, w, h, error)) return false;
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
