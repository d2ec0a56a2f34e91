#include "engine/render/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/PictureResampler.h"

namespace fc {

namespace {

// The next level of an RGBA8 picture of `w` x `h`: each texel the mean of
// the 2 x 2 it covers (a last odd row or column is dropped, as the level
// sizes of OpenGL drop it). Made here rather than by glGenerateMipmap: the
// software driver compiles a blit shader for that on its first call, tens
// of milliseconds of a cold start.
void HalveRgba(const uint8_t* src, int w, int h, std::vector<uint8_t>& out) {
    const int hw = std::max(1, w / 2);
    const int hh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(hw) * static_cast<size_t>(hh) * 4);
    for (int y = 0; y < hh; ++y) {
        const int y0 = std::min(2 * y, h - 1);
        const int y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            const int x0 = std::min(2 * x, w - 1);
            const int x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int px, int py) {
                    return static_cast<int>(src[(static_cast<size_t>(py) * w + px) * 4 + c]);
                };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                out[(static_cast<size_t>(y) * hw + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}

// Uploads every level below the first, each from the one above it.
void UploadLowerLevels(const uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> above;
    std::vector<uint8_t> level;
    const uint8_t* source = pixels;
    int w = width;
    int h = height;
    for (int index = 1; w > 1 || h > 1; ++index) {
        HalveRgba(source, w, h, level);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        above.swap(level);
        source = above.data();
    }
}

// The box of the texels with any alpha in an RGBA8 picture of w x h.
TexelBox CoveredBox(const std::vector<uint8_t>& rgba, int w, int h) {
    TexelBox box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &rgba[static_cast<size_t>(y) * static_cast<size_t>(w) * 4];
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                   std::max(box.y1, y + 1)};
        }
    }
    return box.x1 > box.x0 ? box : TexelBox{};
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [image, e] : entries_) glDeleteTextures(1, &e.texture);
    for (auto& [key, e] : shrunk_) glDeleteTextures(1, &e.texture);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

void GlTextureCache::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlTextureCache::Upload(const Image& image, const uint8_t* pixels, Entry& e) {
    if (e.texture == 0) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    UploadLowerLevels(pixels, image.width, image.height);
    // Filtered within the nearest level of detail: blending two levels
    // doubles the texel reads of every HUD pixel for a change hardly seen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    e.version = image.version;
    e.width = image.width;
    e.height = image.height;
}

unsigned int GlTextureCache::Get(const Image* image) {
    if (image == nullptr) return white_;
    auto found = entries_.find(image);
    if (found == entries_.end() || found->second.Stale(*image)) {
        // A picture that paints itself is painted into a buffer freed right
        // after the upload: its pixels live on the GPU only.
        std::vector<uint8_t> scratch;
        const uint8_t* pixels = ImagePixels(*image, scratch);
        if (pixels == nullptr) return white_;
        found = entries_.try_emplace(image).first;
        Upload(*image, pixels, found->second);
    }
    found->second.lastUsed = frame_;
    return found->second.texture;
}

bool GlTextureCache::AskedTwice(const ShrunkKey& key, uint32_t version) {
    auto [asked, fresh] = askedFor_.try_emplace(key, Asked{frame_, version});
    if (!fresh && asked->second.version == version && asked->second.frame + 1 == frame_) {
        askedFor_.erase(asked);
        return true;
    }
    if (asked->second.version != version || asked->second.frame + 1 < frame_)
        asked->second = {frame_, version};
    return false;
}

unsigned int GlTextureCache::GetShrunk(const Image* image, int width, int height,
                                       TexelBox* covered) {
    if (image == nullptr || width < 1 || height < 1 || width > image->width ||
        height > image->height)
        return 0;
    const ShrunkKey key{image, width, height};
    auto found = shrunk_.find(key);
    if (found != shrunk_.end() && found->second.Stale(*image)) {
        glDeleteTextures(1, &found->second.texture);
        shrunk_.erase(found);
        found = shrunk_.end();
    }
    if (found == shrunk_.end()) {
        if (!AskedTwice(key, image->version)) return 0;
        std::vector<uint8_t> scratch, small;
        const uint8_t* pixels = ImagePixels(*image, scratch);
        if (pixels == nullptr ||
            !PictureResampler::Shrink(pixels, image->width, image->height, width, height, small))
            return 0;
        found = shrunk_.try_emplace(key).first;
        Entry& e = found->second;
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     small.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.version = image->version;
        e.width = image->width;
        e.height = image->height;
        e.covered = CoveredBox(small, width, height);
    }
    found->second.lastUsed = frame_;
    if (covered != nullptr) *covered = found->second.covered;
    return found->second.texture;
}

void GlTextureCache::Forget() {
    shrunk_.clear();
    askedFor_.clear();
    entries_.clear();
    white_ = 0;
}

namespace {

template <class Map>
void ReleaseIdle(Map& map, uint64_t frame) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame - it->second.lastUsed > GlTextureCache::kIdleFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void GlTextureCache::EndFrame() {
    ++frame_;
    ReleaseIdle(entries_, frame_);
    ReleaseIdle(shrunk_, frame_);
    // A size not asked for again in the frame after its first is dropped.
    std::erase_if(askedFor_, [&](const auto& asked) { return asked.second.frame + 1 < frame_; });
}

}  // namespace fc
