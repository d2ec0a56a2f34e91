/*
 * Walks the enabled canvases into a flat list of nodes in drawing order, which hit testing reads
 * backwards and drawing reads forwards. Layout rebuilds that list, with the graphics each node
 * points into, so it has to run before HitTest or the drawing loop can give current results.
 * Pointer events turn into captures: a press looks up its widgets once, and later moves and
 * releases of the same pointer id go to those widgets wherever the pointer is. Widgets are held by
 * handle and looked up again before a callback, because an earlier callback may have destroyed or
 * disabled them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace fc {

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::SetDefaultFontPath(std::string path) {
    fontPath_ = std::move(path);
    // Dropping the loaded font makes the next DefaultFont call load from the new path.
    defaultFont_.reset();
}

const Font& UiSystem::DefaultFont() {
    if (!defaultFont_) defaultFont_ = Font::Load(fontPath_);
    return *defaultFont_;
}

void UiSystem::Register(Canvas& canvas) {
    Handle<Canvas> h(canvas);
    // A canvas registered twice is kept once, at its first place; that place decides between
    // canvases of equal sortOrder.
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UiSystem::Unregister(Canvas& canvas) {
    Handle<Canvas> h(canvas);
    // Handles whose canvas is already gone are swept out along with the one asked for.
    std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return c == h || !c; });
}

void UiSystem::OnBeforeUpdate() {
    // Pointers are hit against this frame's window size; without any, the
    // last frame's layout serves until the drawing pass.
    if (input_ == nullptr || input_->PointerEvents().empty()) return;
    // HitTest reads the nodes, so they must match the current window before the events are routed.
    Layout();
    RoutePointers(input_->PointerEvents());
}

void UiSystem::OnAfterLateUpdate() {
    BuildDrawList();
}

// ---------------------------------------------------------------- layout

bool UiSystem::IsNested(const Canvas& canvas) {
    // A canvas inside another is drawn as part of the outer one's tree.
    for (Transform* t = canvas.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        // A disabled outer canvas does not count, so an enabled canvas inside it is laid out as a
        // root of its own.
        if (Canvas* outer = t->Owner().GetComponent<Canvas>();
            outer != nullptr && outer->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// Appends the object's active graphics to graphics_ as one unbroken run, which is why Visit calls
// this before going down to the children. The first RectTransform is taken even when disabled,
// since the active check comes after it.
RectTransform* UiSystem::Inspect(const GameObject& object, Node& node) {
    RectTransform* rect = nullptr;
    node.firstGraphic = static_cast<uint32_t>(graphics_.size());
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (component == nullptr) continue;
        if (rect == nullptr) {
            if (auto* rt = dynamic_cast<RectTransform*>(component)) {
                rect = rt;
                continue;
            }
        }
        if (!component->IsActiveAndEnabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(component)) {
            graphics_.push_back(g);
            node.raycastable = node.raycastable || g->raycastTarget;
        } else if (dynamic_cast<const PointerHandler*>(component) != nullptr) {
            node.raycastable = true;
        }
    }
    node.graphicCount = static_cast<uint32_t>(graphics_.size()) - node.firstGraphic;
    return rect;
}

void UiSystem::Layout() {
    nodes_.clear();
    graphics_.clear();
    sorted_.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.Get();
        if (c != nullptr && c->IsActiveAndEnabled() && !IsNested(*c)) sorted_.push_back(c);
    }
    // Insertion sort: stable like the enable order it starts from, and unlike
    // std::stable_sort it needs no buffer from the heap every frame.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        // Strictly greater, so canvases with equal sortOrder are never swapped and keep their
        // registration order.
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j) {
            std::swap(sorted_[j - 1], sorted_[j]);
        }
    }
    Vec2 window = WindowSize();
    for (Canvas* canvas : sorted_) {
        float s = canvas->ScaleFor(window);
        // Canvas units are +Y up from the bottom left; window pixels +Y down from the top left.
        Affine2 canvasToWindow{{s, -s}, {0.0f, window.y}};
        UiRect full{{0.0f, 0.0f}, canvas->SizeFor(window)};
        Visit(canvas->GetObject(), Frame{full, Affine2{}, canvasToWindow, UiRect{}, false}, true);
    }
}

// Adds the object before its children, so children are drawn over their parent and later siblings
// over earlier ones. An inactive object cuts off its whole subtree; one without a RectTransform
// passes on its parent's rect and transform.
void UiSystem::Visit(GameObject& object, const Frame& frame, bool isRoot) {
    if (!object.ActiveInHierarchy()) return;
    UiRect rect = frame.parentRect;
    Affine2 toCanvas = frame.parentToCanvas;
    Node node;
    node.object = &object;
    node.clip = frame.clip;
    node.clipped = frame.clipped;
    if (RectTransform* rt = Inspect(object, node)) {
        if (isRoot) {
            // The canvas' own rect always covers the window.
            rt->StoreLayout(rect, rect.min + rect.Size() * rt->pivot, Affine2{},
                            frame.canvasToWindow);
            rt->localToCanvas_ = Affine2{};
            rt->localToWindow_ = frame.canvasToWindow;
        } else {
            rect = rt->ComputeRect(frame.parentRect);
            rt->StoreLayout(rect, rt->ComputePivotPoint(frame.parentRect), frame.parentToCanvas,
                            frame.canvasToWindow);
            toCanvas = rt->LocalToCanvas();
        }
    }
    Affine2 toWindow = frame.canvasToWindow.After(toCanvas);
    node.rect = rect;
    node.toWindow = toWindow;
    nodes_.push_back(node);
    Frame childFrame{rect, toCanvas, frame.canvasToWindow, frame.clip, frame.clipped};
    // Only the frame handed to the children is narrowed; the node stored above keeps the clip it
    // inherited.
    ClipChildren(object, toWindow.ApplyRect(rect), childFrame);
    const auto& children = object.transform.Children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->Owner(), childFrame, false);
}

void UiSystem::ClipChildren(const GameObject& object, const UiRect& windowRect, Frame& childFrame) {
    const ScrollView* view = object.GetComponent<ScrollView>();
    if (view == nullptr || !view->IsActiveAndEnabled() || !view->clipContent) return;
    UiRect clip = windowRect;
    if (childFrame.clipped) {
        clip.min = glm::max(clip.min, childFrame.clip.min);
        // Clips that don't overlap collapse to zero width instead of turning inside out: an inner
        // 150..200 against an outer 0..100 gives min 150 and max 150.
        clip.max = glm::max(clip.min, glm::min(clip.max, childFrame.clip.max));
    }
    childFrame.clip = clip;
    childFrame.clipped = true;
}

GameObject* UiSystem::HitTest(Vec2 windowPoint) const {
    // Backwards through the drawing order, so the first match is the one drawn last, on top.
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        Affine2 inverse;
        if (!n.raycastable || !n.toWindow.Invert(inverse)) continue;
        if (n.clipped && !n.clip.Contains(windowPoint)) continue;
        // The rect is in layout units, so the window point is mapped back into them; the clip test
        // above works in window pixels directly.
        if (n.rect.Contains(inverse.Apply(windowPoint))) return n.object;
    }
    return nullptr;
}

// ---------------------------------------------------------------- drawing

void UiSystem::BuildDrawList() {
    Layout();
    batcher_.Begin(drawList_);
    // With nothing to draw the font is left unloaded.
    const Font* font = nodes_.empty() ? nullptr : &DefaultFont();
    batcher_.SetDefaultFont(font);
    // Plain colours drawn from the atlas' opaque strip share the text's batch.
    if (font != nullptr && font->Atlas() != nullptr) {
        batcher_.SetPlainImage(font->Atlas(), font->OpaqueUv());
    } else {
        batcher_.SetPlainImage(nullptr, Vec2(0.0f));
    }
    for (const Node& n : nodes_) {
        // An element scaled to zero on either axis covers no pixels.
        if (n.toWindow.scale.x == 0.0f || n.toWindow.scale.y == 0.0f) continue;
        if (n.graphicCount == 0) continue;
        batcher_.SetTransform(n.toWindow);
        batcher_.SetClip(n.clipped ? &n.clip : nullptr);
        for (uint32_t i = 0; i < n.graphicCount; ++i)
            graphics_[n.firstGraphic + i]->Draw(batcher_, n.rect);
    }
}

// ---------------------------------------------------------------- pointers

Handle<Component> UiSystem::FindHandler(GameObject* hit, bool press) {
    // Climbs from the hit object towards the root, so a press on a button's label reaches the
    // button. The nearest object with a willing handler wins, and a canvas object's own components
    // are still asked before the climb stops.
    for (GameObject* o = hit; o != nullptr;) {
        for (const auto& c : o->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h != nullptr && c->IsActiveAndEnabled() &&
                (press ? h->WantsPress() : h->WantsDrag())) {
                return Handle<Component>(c.get());
            }
        }
        // Events never leave their canvas.
        if (o->GetComponent<Canvas>() != nullptr) break;
        Transform* parent = o->transform.Parent();
        o = parent != nullptr ? &parent->Owner() : nullptr;
    }
    return Handle<Component>();
}

PointerHandler* UiSystem::HandlerOf(const Handle<Component>& handle) {
    Component* c = handle.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

// The pointer returned goes stale as soon as pointers_ grows or shrinks.
UiSystem::PointerCapture* UiSystem::FindCapture(int64_t id) {
    for (auto& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

PointerEventData UiSystem::MakeData(const PointerCapture& c, const PointerEvent& e) {
    PointerEventData d;
    d.pointerId = e.pointerId;
    d.position = e.position;
    d.delta = e.delta;
    d.pressPosition = c.pressPosition;
    d.dragging = c.dragging;
    return d;
}

void UiSystem::RoutePointers(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down:
                PointerDown(e);
                break;
            case PointerPhase::Move:
                PointerMove(e);
                break;
            case PointerPhase::Up:
                PointerUp(e);
                break;
        }
    }
}

void UiSystem::PointerDown(const PointerEvent& e) {
    // A second press without a release in between: the lost release is taken as given.
    if (FindCapture(e.pointerId) != nullptr) {
        PointerEvent up = e;
        up.phase = PointerPhase::Up;
        // The made-up release carries the new press position, so the old widget gets its
        // OnPointerUp, and a click only if that position is still over it.
        PointerUp(up);
    }
    PointerCapture cap;
    cap.id = e.pointerId;
    cap.pressPosition = e.position;
    if (GameObject* hit = HitTest(e.position)) {
        cap.press = FindHandler(hit, true);
        cap.drag = FindHandler(hit, false);
    }
    // Stored before the callback, and even when nothing was hit, so PointersDown counts this
    // pointer either way.
    pointers_.push_back(cap);
    if (PointerHandler* h = HandlerOf(cap.press)) h->OnPointerDown(MakeData(cap, e));
}

void UiSystem::PointerMove(const PointerEvent& e) {
    PointerCapture* found = FindCapture(e.pointerId);
    if (found == nullptr) return;  // hovering mouse: nothing is pressed
    // Copy: handlers may press or release other pointers and move the list.
    PointerCapture cap = *found;
    if (!cap.dragging) {
        PointerHandler* drag = HandlerOf(cap.drag);
        // Distance is measured from the press point, so slow moves add up. With a threshold of 5,
        // an offset of (3, 3) is about 4.2 and waits; (3, 4) is exactly 5 and starts the drag.
        if (drag == nullptr || glm::length(e.position - cap.pressPosition) < dragThreshold) return;
        cap.dragging = true;
        Handle<Component> releasedPress;
        // When another widget takes the drag, such as a scroll view around a button, the pressed
        // one is released and forgotten, so no click follows. A widget that handles both keeps its
        // press.
        if (!(cap.press == cap.drag)) {
            releasedPress = cap.press;
            cap.press.Reset();
        }
        // Written back before any callback runs, so a handler that routes events for this pointer
        // sees the drag as begun.
        if (PointerCapture* live = FindCapture(e.pointerId)) *live = cap;
        PointerEventData d = MakeData(cap, e);
        if (PointerHandler* press = HandlerOf(releasedPress)) press->OnPointerUp(d);
        if (PointerHandler* h = HandlerOf(cap.drag)) h->OnBeginDrag(d);
        // Looked up again because OnBeginDrag may have removed the widget; the move that starts a
        // drag also delivers its first OnDrag.
        if (PointerHandler* h = HandlerOf(cap.drag)) h->OnDrag(d);
        return;
    }
    if (PointerHandler* h = HandlerOf(cap.drag)) h->OnDrag(MakeData(cap, e));
}

void UiSystem::PointerUp(const PointerEvent& e) {
    PointerCapture* found = FindCapture(e.pointerId);
    if (found == nullptr) return;
    PointerCapture cap = *found;
    // Removed before the callbacks, so a handler sees this pointer as up; the copy above carries
    // on the release.
    std::erase_if(pointers_, [&](const PointerCapture& p) { return p.id == e.pointerId; });
    PointerEventData d = MakeData(cap, e);
    if (cap.dragging) {
        if (PointerHandler* h = HandlerOf(cap.drag)) h->OnEndDrag(d);
    }
    PointerHandler* press = HandlerOf(cap.press);
    if (press == nullptr) return;
    press->OnPointerUp(d);
    GameObject* hit = HitTest(e.position);
    // A click needs the release to lead to the same handler as the press, though the element hit
    // may differ, such as the label and then the button's background.
    if (hit != nullptr && FindHandler(hit, true) == cap.press) {
        if (PointerHandler* h = HandlerOf(cap.press)) h->OnPointerClick(d);
    }
}

}  // namespace fc
