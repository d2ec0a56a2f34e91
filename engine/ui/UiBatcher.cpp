/*
 * Collects quads and triangles into a DrawList2D as window-space vertices, indices and batches
 * that each use one image. Begin must come first: until then the Add calls do nothing. Shapes are
 * mapped by the current transform and, when a clip is set, cut or skipped before anything is
 * appended. Batches follow the order of the calls, so later shapes stay later in the list.
 */
#include "engine/ui/UiBatcher.h"

namespace fc {

void UiBatcher::Begin(DrawList2D& list) {
    list.Clear();
    list_ = &list;
    kept_.clear();
}

// Batches hold bare Image pointers; the references taken here last until the next Begin.
void UiBatcher::Keep(const std::shared_ptr<const Image>& image) {
    // Consecutive draws of one picture are common (bars, icons); keep it once.
    if (!image || (!kept_.empty() && kept_.back() == image)) return;
    kept_.push_back(image);
}

void UiBatcher::UseImage(const Image* image) {
    auto& batches = list_->batches;
    // Only the last batch can be extended, because a batch is one unbroken run of indices. Images
    // A, A, B, A therefore make three batches.
    if (!batches.empty() && batches.back().image == image) return;
    DrawBatch2D b;
    b.image = image;
    b.firstIndex = static_cast<uint32_t>(list_->indices.size());
    batches.push_back(b);
}

uint32_t UiBatcher::AddWindowVertex(Vec2 window, Vec2 uv, Vec4 color) {
    auto index = static_cast<uint32_t>(list_->vertices.size());
    list_->vertices.push_back({window, uv, color});
    return index;
}

void UiBatcher::AddQuad(const UiRect& local, const UiRect& uvIn, Vec4 color, const Image* image) {
    if (list_ == nullptr) return;
    UiRect uv = uvIn;
    // A quad without an image borrows plainImage_ with all corners at plainUv_, so it can share a
    // batch with other draws of that image.
    if (image == nullptr && plainImage_ != nullptr) {
        image = plainImage_;
        uv = {plainUv_, plainUv_};
    }
    if (!clipped_) {
        UseImage(image);
        // Layout space is +Y up, so local max.y is the top edge: uv.min.y there.
        uint32_t tl = AddWindowVertex(transform_.Apply({local.min.x, local.max.y}), uv.min, color);
        uint32_t tr = AddWindowVertex(transform_.Apply(local.max), {uv.max.x, uv.min.y}, color);
        uint32_t br = AddWindowVertex(transform_.Apply({local.max.x, local.min.y}), uv.max, color);
        uint32_t bl = AddWindowVertex(transform_.Apply(local.min), {uv.min.x, uv.max.y}, color);
        list_->indices.insert(list_->indices.end(), {tl, tr, br, tl, br, bl});
        list_->batches.back().indexCount += 6;
        return;
    }
    // Interface maps never rotate, so the quad stays a window-aligned rect
    // and clipping is a rect intersection.
    UiRect window = transform_.ApplyRect(local);
    window.min = glm::max(window.min, clip_.min);
    window.max = glm::min(window.max, clip_.max);
    // Leaving before UseImage keeps a fully clipped quad from opening an empty batch.
    if (window.min.x >= window.max.x || window.min.y >= window.max.y) return;
    Affine2 inverse;
    if (!transform_.Invert(inverse)) return;
    // Picture coordinates follow the layout point under each window corner
    // (layout y runs up, picture v runs down).
    Vec2 size = local.Size();
    // Cutting a quad must not squeeze its picture. If the clip removes the left quarter of a quad
    // with u from 0 to 1, the new left corners get u 0.25. A side of zero length uses 0 to avoid
    // dividing by zero.
    auto uvAt = [&](Vec2 corner) {
        Vec2 p = inverse.Apply(corner);
        float tx = size.x != 0.0f ? (p.x - local.min.x) / size.x : 0.0f;
        float ty = size.y != 0.0f ? (local.max.y - p.y) / size.y : 0.0f;
        return Vec2(uv.min.x + tx * (uv.max.x - uv.min.x), uv.min.y + ty * (uv.max.y - uv.min.y));
    };
    UseImage(image);
    // Window y runs down, so min is the top left corner here, unlike in layout space.
    Vec2 tlw = window.min;
    Vec2 trw(window.max.x, window.min.y);
    Vec2 brw = window.max;
    Vec2 blw(window.min.x, window.max.y);
    uint32_t tl = AddWindowVertex(tlw, uvAt(tlw), color);
    uint32_t tr = AddWindowVertex(trw, uvAt(trw), color);
    uint32_t br = AddWindowVertex(brw, uvAt(brw), color);
    uint32_t bl = AddWindowVertex(blw, uvAt(blw), color);
    list_->indices.insert(list_->indices.end(), {tl, tr, br, tl, br, bl});
    list_->batches.back().indexCount += 6;
}

void UiBatcher::AddTriangle(const Vec2 local[3], const Vec2 uv[3], Vec4 color, const Image* image) {
    if (list_ == nullptr) return;
    Vec2 window[3] = {transform_.Apply(local[0]), transform_.Apply(local[1]),
                      transform_.Apply(local[2])};
    if (clipped_) {
        // Tests only the bounding box: a triangle wholly beyond one clip edge is skipped, and one
        // that crosses an edge is added uncut.
        Vec2 lo = glm::min(window[0], glm::min(window[1], window[2]));
        Vec2 hi = glm::max(window[0], glm::max(window[1], window[2]));
        if (hi.x <= clip_.min.x || hi.y <= clip_.min.y || lo.x >= clip_.max.x ||
            lo.y >= clip_.max.y)
            return;
    }
    bool plain = image == nullptr && plainImage_ != nullptr;
    if (plain) image = plainImage_;
    UseImage(image);
    for (int i = 0; i < 3; ++i) {
        // Each triangle gets three vertices of its own; none are shared with its neighbours.
        list_->indices.push_back(AddWindowVertex(window[i], plain ? plainUv_ : uv[i], color));
    }
    list_->batches.back().indexCount += 3;
}

}  // namespace fc
