#pragma once
// PNG files for the picture tests, made in memory: a real one from the
// engine's writer, and hand-made ones whose header or pixel data lie.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"
#include "tests/support/TempFolder.h"

namespace fc::test {

using Bytes = std::vector<uint8_t>;

// A w x h picture whose pixel (x, y) is (x * 40, y * 40, 200, 255).
inline Image GradientPicture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(x * 40),
                                                 static_cast<uint8_t>(y * 40), 200, 255});
        }
    }
    return image;
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes PngOf(const Image& image) {
    TempFolder folder;
    const std::string path = folder.File("picture.png");
    if (!PngWriter::Write(image, path)) return {};
    return ReadBytes(path);
}

inline void PutBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk with a zero checksum: the decoder does not read checksums.
inline void PutChunk(Bytes& out, const char* type, const Bytes& body) {
    PutBig32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, 0);
}

// An 8-bit grey PNG of the stated size whose pixel data is `idat`.
inline Bytes PngWithData(uint32_t width, uint32_t height, const Bytes& idat) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", idat);
    PutChunk(out, "IEND", {});
    return out;
}

// A zlib stream of `count` zero bytes in a few bits per 258 of them: one
// literal, then back-references of the longest length at distance 1.
inline Bytes ZlibOfZeros(uint32_t count) {
    Bytes out = {0x78, 0x01};
    uint32_t bits = 0;
    int used = 0;
    auto put = [&](uint32_t value, int n) {  // least significant bit first
        for (int i = 0; i < n; ++i) {
            bits |= ((value >> i) & 1u) << used;
            if (++used == 8) {
                out.push_back(static_cast<uint8_t>(bits));
                bits = 0;
                used = 0;
            }
        }
    };
    auto code = [&](uint32_t value, int n) {  // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i) put((value >> i) & 1u, 1);
    };
    put(1, 1);      // last block
    put(1, 2);      // fixed codes
    code(0x30, 8);  // literal 0
    uint32_t left = count - 1;
    while (left >= 258) {  // length 258 (symbol 285), distance 1 (code 0)
        code(0xc5, 8);
        code(0, 5);
        left -= 258;
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    if (used > 0) out.push_back(static_cast<uint8_t>(bits));
    PutBig32(out, (count % 65521u) << 16 | 1u);  // Adler-32 of zeros
    return out;
}

}  // namespace fc::test
