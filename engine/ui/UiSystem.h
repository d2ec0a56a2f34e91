#pragma once
// The interface service of a World: lays out every enabled Canvas, routes
// the frame's pointer events to widgets and fills the 2D draw list that the
// renderer draws above the 3D scene.
//
// Each frame:
//   OnBeforeUpdate     when the attached InputState holds pointer events:
//                      layout for the current window size, then the events
//                      (widget callbacks run here, before the components'
//                      OnUpdate); otherwise nothing
//   OnAfterLateUpdate  layout again (moves from updates and tweens) and the
//                      draw list
// The window system must fill the InputState before this system's
// OnBeforeUpdate (add it to the World first); the renderer reads DrawList()
// after OnAfterLateUpdate (add it after this system) or gets the previous
// frame's list, which stays valid until the next build.
//
// Pointers go to the topmost element under them (see PointerHandler);
// elements below a clipping ScrollView are hit and drawn only inside it.
//
// Headless use: attach an InputState filled by hand, or none and set the
// window size with SetWindowSize; nothing here needs a display.
//
// Settings (defaults):
//   dragThreshold  window pixels a pointer moves before a drag begins   5  [Limit: >= 0]

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/InputState.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiRect.h"

namespace fc {

class Canvas;
class Component;
class Font;
class GameObject;
class Graphic;
class PointerHandler;
class RectTransform;

class UiSystem : public WorldSystem {
  public:
    static constexpr const char* kDefaultFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    UiSystem();
    ~UiSystem() override;

    float dragThreshold = 5.0f;

    // The input read each frame (not owned; nullptr detaches). Its windowSize
    // is the window size while it is attached.
    void SetInput(const InputState* input) { input_ = input; }
    const InputState* Input() const { return input_; }
    // The window size in pixels when no InputState is attached.
    void SetWindowSize(Vec2 pixels) { windowSize_ = pixels; }
    Vec2 WindowSize() const { return input_ != nullptr ? input_->windowSize : windowSize_; }

    // The typeface of Text without a font of its own; loaded at the next draw.
    void SetDefaultFontPath(std::string path);
    const Font& DefaultFont();

    const DrawList2D& DrawList() const { return drawList_; }

    // The frame steps, public for tests and tools.
    void Layout();
    void RoutePointers(const std::vector<PointerEvent>& events);
    void BuildDrawList();

    // The topmost element under a window point that catches pointers, from the
    // latest layout; nullptr when none.
    GameObject* HitTest(Vec2 windowPoint) const;
    // Pointers now down (pressed and not yet released).
    size_t PointersDown() const { return pointers_.size(); }

    // Canvas registration (Canvas calls these itself).
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    void OnBeforeUpdate() override;
    void OnAfterLateUpdate() override;

  private:
    struct Node {
        GameObject* object = nullptr;  // valid during the frame of the layout only
        UiRect rect;
        Affine2 toWindow;
        UiRect clip;  // window pixels, when clipped
        bool clipped = false;
        bool raycastable = false;
        uint32_t firstGraphic = 0;  // this node's range in graphics_
        uint32_t graphicCount = 0;
    };
    // What a child inherits from its parent during the layout walk.
    struct Frame {
        UiRect parentRect;
        Affine2 parentToCanvas;
        Affine2 canvasToWindow;
        UiRect clip;
        bool clipped = false;
    };
    struct PointerCapture {
        int64_t id = 0;
        Handle<Component> press;
        Handle<Component> drag;
        Vec2 pressPosition{0.0f};
        bool dragging = false;
    };

    void Visit(GameObject& object, const Frame& frame, bool isRoot);
    static void ClipChildren(const GameObject& object, const UiRect& windowRect, Frame& childFrame);
    static bool IsNested(const Canvas& canvas);
    // One pass over an object's components: its rect, graphics and whether it catches pointers.
    RectTransform* Inspect(const GameObject& object, Node& node);
    static Handle<Component> FindHandler(GameObject* hit, bool press);
    static PointerHandler* HandlerOf(const Handle<Component>& handle);
    PointerCapture* FindCapture(int64_t id);
    void PointerDown(const PointerEvent& e);
    void PointerMove(const PointerEvent& e);
    void PointerUp(const PointerEvent& e);
    static PointerEventData MakeData(const PointerCapture& c, const PointerEvent& e);

    const InputState* input_ = nullptr;
    Vec2 windowSize_{1280.0f, 720.0f};
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;  // scratch, this frame only
    std::vector<Node> nodes_;
    std::vector<const Graphic*> graphics_;  // this frame only, by node
    std::vector<PointerCapture> pointers_;
    DrawList2D drawList_;
    UiBatcher batcher_;
    std::string fontPath_ = kDefaultFontPath;
    std::shared_ptr<const Font> defaultFont_;
};

}  // namespace fc
