#include <gtest/gtest.h>

#include <string>

#include "engine/render/ImageDecoder.h"
#include "tests/engine/net/PictureBytes.h"

namespace fc {
namespace {

using test::Bytes;

TEST(ImageDecoder, APngDecodesToItsPixels) {
    const Image source = test::GradientPicture(3, 2);
    const Bytes png = test::PngOf(source);
    ASSERT_FALSE(png.empty());
    Image out;
    std::string error;
    ASSERT_TRUE(ImageDecoder::Decode(png.data(), png.size(), {}, out, error)) << error;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.rgba, source.rgba);
    EXPECT_GT(out.version, 0u);
}

// A picture of the right size made of honest zlib data passes the size check
// that the bomb below fails.
TEST(ImageDecoder, PixelDataOfExactlyTheStatedSizeIsAccepted) {
    const Bytes png = test::PngWithData(16, 16, test::ZlibOfZeros(16 * 17));
    Image out;
    std::string error;
    ASSERT_TRUE(ImageDecoder::Decode(png.data(), png.size(), {}, out, error)) << error;
    EXPECT_EQ(out.width, 16);
    EXPECT_EQ(out.rgba.size(), 16u * 16u * 4u);
}

TEST(ImageDecoder, BadOrOversizedPicturesAreRefusedAndLeaveTheImage) {
    const Bytes good = test::PngOf(test::GradientPicture(4, 4));
    ASSERT_GT(good.size(), 40u);
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // The header states 5000 x 5000: refused before a pixel is decoded.
    Bytes huge = good;
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x13, huge[23] = 0x88;
    Bytes wide = good;  // 4097 wide, 4 high
    wide[16] = 0, wide[17] = 0, wide[18] = 0x10, wide[19] = 0x01;
    // Signature and header, then a pixel chunk claiming 2 GiB in a file that ends.
    Bytes claimsMore(good.begin(), good.begin() + 33);
    claimsMore.insert(claimsMore.end(), {0x7f, 0xff, 0xff, 0xff, 'I', 'D', 'A', 'T', 1, 2, 3});
    // A second header chunk after the first stating 40000 x 10000 pixels: the
    // size check must not size its buffer (400 MB) from it.
    Bytes twoHeaders(good.begin(), good.begin() + 33);
    twoHeaders.insert(twoHeaders.end(), {0, 0,    0,    13, 'I', 'H', 'D', 'R', 0, 0, 0x9c, 0x40, 0,
                                         0, 0x27, 0x10, 8,  0,   0,   0,   0,   0, 0, 0,    0});
    twoHeaders.insert(twoHeaders.end(), good.begin() + 33, good.end());
    // One Huffman table stating 16 x 255 codes (256 fit the decoder's tables).
    Bytes tooManyCodes = {0xff, 0xd8, 0xff, 0xc4, 0x00, 0x13, 0x00};
    tooManyCodes.insert(tooManyCodes.end(), 16, 0xff);
    // A 1 x 1 grey frame and a scan of it, with no Huffman table defined.
    const Bytes noTables = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x01, 0x00,
                            0x01, 0x01, 0x01, 0x11, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01,
                            0x01, 0x00, 0x00, 0x3f, 0x00, 0x12, 0x34, 0xff, 0xd9};
    struct Case {
        const char* name;
        Bytes bytes;
        ImageDecodeLimits limits;
        const char* reason;
    } cases[] = {
        {"truncated PNG", truncated, {}, "cut off"},
        {"chunk longer than the file", claimsMore, {}, "cut off"},
        {"empty pixel chunk", test::PngWithData(16, 16, {}), {}, "empty IDAT"},
        {"second header chunk of 40000 x 10000", twoHeaders, {}, "more than one header chunk"},
        {"JPEG Huffman table over 256 codes", tooManyCodes, {}, "more than 256 codes"},
        {"JPEG scan without its Huffman tables", noTables, {}, "does not define"},
        {"5000 x 5000 header", huge, {}, "5000 x 5000 pixels"},
        {"one pixel too wide", wide, {}, "4097 x 4"},
        {"file over the byte limit", good, {good.size() - 1, 4096, 4096}, "larger than"},
        {"64 MiB of pixels behind a 16 x 16 header",
         test::PngWithData(16, 16, test::ZlibOfZeros(64u << 20)),
         {},
         "does not unpack to the size"},
        {"GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, {}, "not a PNG or JPEG"},
        {"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}, {}, "not a PNG or JPEG"},
        {"JPEG start only", Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 16}, {}, "unreadable picture header"},
        {"signature only", Bytes(good.begin(), good.begin() + 8), {}, "unreadable picture header"},
        {"nothing", Bytes{}, {}, "empty picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image out;
        out.width = 7;
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes.data(), c.bytes.size(), c.limits, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.width, 7);
        EXPECT_TRUE(out.rgba.empty());
    }
}

}  // namespace
}  // namespace fc
