#pragma once
// Turns interface graphics into a DrawList2D: triangles in window pixels,
// merged into one batch for as long as consecutive triangles use the same
// picture. Graphics hand in points in their own layout space; the batcher
// maps them with the transform set for the element being drawn.

#include <memory>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiRect.h"

namespace fc {

class Font;

class UiBatcher {
  public:
    // Starts a new list (cleared) and lets go of pictures kept for the last one.
    void Begin(DrawList2D& list);
    void SetTransform(const Affine2& localToWindow) { transform_ = localToWindow; }
    const Affine2& Transform() const { return transform_; }
    void SetDefaultFont(const Font* font) { defaultFont_ = font; }
    const Font* DefaultFont() const { return defaultFont_; }

    // A picture with an opaque white spot at `uv`, used for plain-colour
    // triangles (image nullptr) so they batch with it; nullptr keeps them plain.
    void SetPlainImage(const Image* image, Vec2 uv) {
        plainImage_ = image;
        plainUv_ = uv;
    }

    // Cuts later quads to a window-pixel rect (nullptr: no cut). Triangles
    // wholly outside are dropped; ones crossing the edge are kept whole.
    void SetClip(const UiRect* windowClip) {
        clipped_ = windowClip != nullptr;
        if (clipped_) clip_ = *windowClip;
    }

    // A rectangle in layout space with its picture area (0..1, v down the picture).
    void AddQuad(const UiRect& local, const UiRect& uv, Vec4 color, const Image* image);
    void AddTriangle(const Vec2 local[3], const Vec2 uv[3], Vec4 color, const Image* image);
    // Keeps `image` alive until the next Begin, so the list never points at a freed picture.
    void Keep(const std::shared_ptr<const Image>& image);

  private:
    void UseImage(const Image* image);
    uint32_t AddWindowVertex(Vec2 window, Vec2 uv, Vec4 color);

    DrawList2D* list_ = nullptr;
    Affine2 transform_;
    const Font* defaultFont_ = nullptr;
    const Image* plainImage_ = nullptr;
    UiRect clip_;
    bool clipped_ = false;
    Vec2 plainUv_{0.0f};
    std::vector<std::shared_ptr<const Image>> kept_;
};

}  // namespace fc
