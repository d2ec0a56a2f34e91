#pragma once
// GPU copies of CPU-side pictures, keyed by the Image's address and
// refreshed when its version or size changes. A picture without pixels is
// painted by its paint for each upload and keeps none afterwards. Pictures
// not drawn for a while are released. Needs a current context.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/render/DrawList2D.h"

namespace fc {

// A rectangle of texels, [x0, x1) x [y0, y1); empty when x1 <= x0 or y1 <= y0.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TexelBox&) const = default;
};

class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    void Init();  // makes the plain white texture
    // The texture of `image`, or the 1x1 white texture for nullptr or an
    // image with neither pixels nor a paint that gives them.
    unsigned int Get(const Image* image);
    unsigned int White() const { return white_; }
    // A copy of `image` shrunk to width x height texels (see PictureResampler),
    // without levels of detail, for drawing it one texel to a pixel with
    // nearest sampling; remade when the image's version or size changes.
    // Made only for a size asked for in two frames running, so a picture
    // whose size is animated is never resampled frame after frame. 0 when
    // there is no such copy (yet), the image gives no pixels, is larger than
    // PictureResampler takes, or the size is not within 1..its own.
    // `covered`, when given and a copy is returned, receives the smallest
    // box of the copy's texels outside which every texel is fully
    // transparent (empty when all are).
    unsigned int GetShrunk(const Image* image, int width, int height, TexelBox* covered = nullptr);
    // Called once per drawn frame; releases textures unused for kIdleFrames.
    void EndFrame();
    // Drops every texture without deleting it: its context is gone. The
    // pictures are uploaded again when next drawn, from the Images' pixels
    // or painted again by their paint; Init makes the white texture again.
    void Forget();

    static constexpr uint64_t kIdleFrames = 120;

  private:
    struct Entry {
        unsigned int texture = 0;
        uint32_t version = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
        TexelBox covered;  // of a shrunk copy: see GetShrunk
        // Made from another version or size of `image` than it has now.
        bool Stale(const Image& image) const {
            return version != image.version || width != image.width || height != image.height;
        }
    };
    // `pixels`: image.width * image.height * 4 bytes.
    static void Upload(const Image& image, const uint8_t* pixels, Entry& e);

    struct ShrunkKey {
        const Image* image;
        int width, height;  // of the copy
        bool operator==(const ShrunkKey&) const = default;
    };
    struct ShrunkKeyHash {
        size_t operator()(const ShrunkKey& k) const {
            return std::hash<const Image*>()(k.image) ^
                   (static_cast<size_t>(k.width) * 0x9E3779B1u + static_cast<size_t>(k.height));
        }
    };

    std::unordered_map<const Image*, Entry> entries_;
    std::unordered_map<ShrunkKey, Entry, ShrunkKeyHash> shrunk_;  // width, height: the image's
    struct Asked {
        uint64_t frame;    // first asked for in this frame
        uint32_t version;  // of the image then
    };
    // True when `key` at `version` was asked for in the frame before this
    // one too (forgetting it); else notes the ask and gives false.
    bool AskedTwice(const ShrunkKey& key, uint32_t version);

    // Sizes asked for without a copy yet.
    std::unordered_map<ShrunkKey, Asked, ShrunkKeyHash> askedFor_;
    unsigned int white_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace fc
