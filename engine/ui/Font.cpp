#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UiBatcher.h"

// All stb functions are made static to this file so no other user of stb
// in the program can clash with them.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_truetype.h>

namespace fc {

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // 32..255
constexpr char32_t kMissing = U'?';
// The built-in font's line is 12 units tall, its baseline about 8 below the top.
constexpr float kBuiltInLine = 12.0f;
constexpr float kBuiltInAscent = 8.0f;
constexpr size_t kBuiltInBytesPerChar = 1024;  // room for 16 quads of 64 bytes per character

struct AtlasSize {
    int width;
    int height;
};
constexpr int kOpaqueRows = 4;
constexpr float kKerningUnknown = 1e30f;
constexpr std::array<AtlasSize, 3> kAtlasSizes{{{512, 512}, {1024, 512}, {1024, 1024}}};

// Next code point of UTF-8 text; a malformed byte reads as '?' and is skipped alone.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return kMissing;
    }
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kMissing;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

int GlyphIndexOf(char32_t cp) {
    if (cp < static_cast<char32_t>(kFirstChar) ||
        cp >= static_cast<char32_t>(kFirstChar + kCharCount)) {
        cp = kMissing;
    }
    return static_cast<int>(cp) - kFirstChar;
}

}  // namespace

struct Font::Impl {
    bool builtIn = true;
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    std::vector<stbtt_packedchar> chars;
    Image atlas;                       // pixels made by its paint, see PaintAtlas
    std::vector<uint8_t> bakedPixels;  // the atlas as first baked, until its first upload
    float bakeHeight = 48.0f;
    float pixelScale = 1.0f;  // font units to bake pixels
    float ascent = 0.0f;      // in bake pixels
    float descent = 0.0f;
    float lineGap = 0.0f;
    std::vector<int> glyphs;                // glyph index of each baked character
    mutable std::vector<float> kerning;     // bake pixels per character pair, filled on first use
    mutable std::vector<char> scratchText;  // built-in font: NUL-terminated ASCII
    mutable std::vector<char> scratchQuads;
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::BuiltIn() {
    return std::shared_ptr<Font>(new Font(std::make_unique<Impl>()));
}

namespace {

// In one read of the file's size: a byte at a time through the stream took
// milliseconds of every start.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    constexpr std::streamoff kMaxFontBytes = std::streamoff{64} << 20;  // larger is no font of ours
    if (size <= 0 || size > kMaxFontBytes) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

namespace {

// The Latin-1 range of `ttf` packed into an atlas of `width` x `glyphRows`
// with kOpaqueRows of full coverage below, as white RGBA with the coverage
// in alpha. False when the glyphs do not fit (or stb cannot start).
bool PackAtlas(const std::vector<unsigned char>& ttf, float bakeHeight, int width, int glyphRows,
               std::vector<stbtt_packedchar>& chars, std::vector<uint8_t>& rgba) {
    // Glyphs go in the top rows; the strip below them stays opaque.
    const int height = glyphRows + kOpaqueRows;
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * static_cast<size_t>(height));
    chars.assign(kCharCount, stbtt_packedchar{});
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), width, glyphRows, 0, 1, nullptr)) return false;
    const int ok =
        stbtt_PackFontRange(&pack, ttf.data(), 0, bakeHeight, kFirstChar, kCharCount, chars.data());
    stbtt_PackEnd(&pack);
    if (!ok) return false;
    std::fill(coverage.begin() + static_cast<std::ptrdiff_t>(width) * glyphRows, coverage.end(),
              255);
    rgba.assign(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    return true;
}

}  // namespace

// Packs the Latin-1 range into the smallest atlas that holds it. The atlas
// keeps its pixels only until they are first uploaded: afterwards (a lost
// context) its paint packs them again, the same as the first time.
bool Font::Bake(Impl& f) {
    for (const AtlasSize& size : kAtlasSizes) {
        if (!PackAtlas(f.ttf, f.bakeHeight, size.width, size.height, f.chars, f.bakedPixels))
            continue;
        f.atlas.width = size.width;
        f.atlas.height = size.height + kOpaqueRows;
        f.atlas.version = 1;
        Impl* font = &f;  // owns the atlas, so outlives its paint
        f.atlas.paint = [font](std::vector<uint8_t>& out) {
            if (!font->bakedPixels.empty()) {
                out = std::move(font->bakedPixels);
                font->bakedPixels = {};
                return;
            }
            std::vector<stbtt_packedchar> chars;
            if (!PackAtlas(font->ttf, font->bakeHeight, font->atlas.width,
                           font->atlas.height - kOpaqueRows, chars, out)) {
                out.clear();
            }
        };
        return true;
    }
    f.bakedPixels = {};
    return false;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float bakeHeight) {
    auto impl = std::make_unique<Impl>();
    impl->bakeHeight = std::clamp(bakeHeight, 8.0f, 128.0f);
    if (!ReadFile(path, impl->ttf)) {
        Log::Error("Font file '" + path +
                   "' could not be read; text uses the built-in fallback font");
        return BuiltIn();
    }
    // stb_truetype trusts its input: only hand it data that starts like a font.
    constexpr size_t kHeaderBytes = 12;
    const unsigned char* data = impl->ttf.data();
    int offset = impl->ttf.size() >= kHeaderBytes ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl->info, data, offset) || !Bake(*impl)) {
        Log::Error("Font file '" + path +
                   "' is not a usable TrueType font; text uses the built-in fallback font");
        return BuiltIn();
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
    impl->pixelScale = stbtt_ScaleForPixelHeight(&impl->info, impl->bakeHeight);
    impl->ascent = static_cast<float>(ascent) * impl->pixelScale;
    impl->descent = static_cast<float>(descent) * impl->pixelScale;
    impl->lineGap = static_cast<float>(lineGap) * impl->pixelScale;
    impl->glyphs.resize(kCharCount);
    for (int i = 0; i < kCharCount; ++i)
        impl->glyphs[static_cast<size_t>(i)] = stbtt_FindGlyphIndex(&impl->info, kFirstChar + i);
    impl->kerning.assign(static_cast<size_t>(kCharCount) * kCharCount, kKerningUnknown);
    impl->builtIn = false;
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

bool Font::IsBuiltIn() const {
    return impl_->builtIn;
}

const Image* Font::Atlas() const {
    return impl_->builtIn ? nullptr : &impl_->atlas;
}

Vec2 Font::OpaqueUv() const {
    const Image& a = impl_->atlas;
    if (a.width <= 0 || a.height <= 0) return Vec2(0.0f);
    // The middle of the opaque strip, away from filtered edges.
    return {0.5f,
            (static_cast<float>(a.height) - kOpaqueRows * 0.5f) / static_cast<float>(a.height)};
}

float Font::Ascent(float size) const {
    if (impl_->builtIn) return size * kBuiltInAscent / kBuiltInLine;
    return impl_->ascent * size / impl_->bakeHeight;
}

float Font::Descent(float size) const {
    if (impl_->builtIn) return -size * (kBuiltInLine - kBuiltInAscent) / kBuiltInLine;
    return impl_->descent * size / impl_->bakeHeight;
}

float Font::LineHeight(float size) const {
    if (impl_->builtIn) return size;
    return (impl_->ascent - impl_->descent + impl_->lineGap) * size / impl_->bakeHeight;
}

const char* Font::BuiltInText(std::string_view line) const {
    // The stroke font takes NUL-terminated ASCII; anything else shows as '?'.
    auto& text = impl_->scratchText;
    text.clear();
    for (size_t i = 0; i < line.size();) {
        char32_t cp = NextCodepoint(line, i);
        text.push_back(cp >= 32 && cp < 127 ? static_cast<char>(cp) : '?');
    }
    text.push_back('\0');
    return text.data();
}

float Font::Kerning(int first, int second) const {
    // Kerning lookups walk the font's tables; each pair is looked up once.
    float& cached =
        impl_->kerning[static_cast<size_t>(first) * kCharCount + static_cast<size_t>(second)];
    if (cached == kKerningUnknown) {
        int units =
            stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphs[static_cast<size_t>(first)],
                                      impl_->glyphs[static_cast<size_t>(second)]);
        cached = static_cast<float>(units) * impl_->pixelScale;
    }
    return cached;
}

float Font::MeasureLine(std::string_view line, float size) const {
    if (impl_->builtIn) {
        const char* text = BuiltInText(line);
        return static_cast<float>(stb_easy_font_width(const_cast<char*>(text))) * size /
               kBuiltInLine;
    }
    float k = size / impl_->bakeHeight;
    float width = 0.0f;
    int previous = -1;
    for (size_t i = 0; i < line.size();) {
        char32_t cp = NextCodepoint(line, i);
        int g = GlyphIndexOf(cp);
        if (previous >= 0) width += Kerning(previous, g) * k;
        width += impl_->chars[static_cast<size_t>(g)].xadvance * k;
        previous = g;
    }
    return width;
}

void Font::AppendLine(UiBatcher& batcher, std::string_view line, Vec2 baselineLeft, float size,
                      Vec4 color) const {
    if (impl_->builtIn) {
        AppendBuiltInLine(batcher, line, baselineLeft, size, color);
        return;
    }
    const Impl& f = *impl_;
    float k = size / f.bakeHeight;
    Vec2 atlasSize(static_cast<float>(f.atlas.width), static_cast<float>(f.atlas.height));
    float penX = baselineLeft.x;
    int previous = -1;
    for (size_t i = 0; i < line.size();) {
        char32_t cp = NextCodepoint(line, i);
        int g = GlyphIndexOf(cp);
        if (previous >= 0) penX += Kerning(previous, g) * k;
        const stbtt_packedchar& pc = f.chars[static_cast<size_t>(g)];
        if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
            // Glyph offsets run down from the baseline; layout space runs up.
            UiRect quad{{penX + pc.xoff * k, baselineLeft.y - pc.yoff2 * k},
                        {penX + pc.xoff2 * k, baselineLeft.y - pc.yoff * k}};
            UiRect uv{Vec2(pc.x0, pc.y0) / atlasSize, Vec2(pc.x1, pc.y1) / atlasSize};
            batcher.AddQuad(quad, uv, color, &f.atlas);
        }
        penX += pc.xadvance * k;
        previous = g;
    }
}

void Font::AppendBuiltInLine(UiBatcher& batcher, std::string_view line, Vec2 baselineLeft,
                             float size, Vec4 color) const {
    const char* text = BuiltInText(line);
    size_t length = impl_->scratchText.size();
    auto& quads = impl_->scratchQuads;
    if (quads.size() < length * kBuiltInBytesPerChar) quads.resize(length * kBuiltInBytesPerChar);
    int count = stb_easy_font_print(0.0f, 0.0f, const_cast<char*>(text), nullptr, quads.data(),
                                    static_cast<int>(quads.size()));
    // Each quad is four vertices of x, y, z floats and four colour bytes, y down from the line top.
    constexpr size_t kVertexBytes = 3 * sizeof(float) + 4;
    float k = size / kBuiltInLine;
    float top = baselineLeft.y + Ascent(size);
    const UiRect noUv{{0.0f, 0.0f}, {0.0f, 0.0f}};
    for (int q = 0; q < count; ++q) {
        const char* v = quads.data() + static_cast<size_t>(q) * 4 * kVertexBytes;
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        // Corners 0 and 2 of each quad are opposite.
        std::memcpy(&x0, v, sizeof(float));
        std::memcpy(&y0, v + sizeof(float), sizeof(float));
        std::memcpy(&x1, v + 2 * kVertexBytes, sizeof(float));
        std::memcpy(&y1, v + 2 * kVertexBytes + sizeof(float), sizeof(float));
        UiRect quad{{baselineLeft.x + std::min(x0, x1) * k, top - std::max(y0, y1) * k},
                    {baselineLeft.x + std::max(x0, x1) * k, top - std::min(y0, y1) * k}};
        batcher.AddQuad(quad, noUv, color, nullptr);
    }
}

}  // namespace fc
