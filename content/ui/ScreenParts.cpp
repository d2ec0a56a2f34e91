/*
 * Builds interface elements in layers: AddElement creates the object and places it, AddCentred
 * moves its pivot, and AddText and AddPicture add a component to an element. The overloads that
 * take a World make the element first, anchored at the parent's centre, then pass it to the
 * shorter overload. The returned references are for further setup by the caller.
 */
#include "content/ui/ScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace fc::screen {

Vec4 WithAlpha(Vec4 color, float alpha) {
    color.w = alpha;
    return color;
}

RectTransform& AddElement(World& world, const std::string& name, Transform& parent, Vec2 anchor,
                          Vec2 size, Vec2 position) {
    RectTransform& rt = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rt.SetFixed(anchor, size, position);
    return rt;
}

RectTransform& AddCentred(World& world, const std::string& name, Transform& parent, Vec2 anchor,
                          Vec2 size, Vec2 position) {
    RectTransform& rt = AddElement(world, name, parent, anchor, size, position);
    // Must follow AddElement, which has put the pivot at the anchor's point. With kTopLeft and
    // position 0, the element's centre then lies on the parent's corner instead of its own corner.
    rt.pivot = Vec2(0.5f);
    return rt;
}

Text& AddText(RectTransform& element, const std::string& text, float fontSize, Vec4 color,
              TextAlignment alignment) {
    Text& t = element.GetObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    return t;
}

Text& AddText(World& world, const std::string& name, Transform& parent, Vec2 size, Vec2 position,
              const std::string& text, float fontSize, Vec4 color, TextAlignment alignment) {
    return AddText(AddElement(world, name, parent, kCentre, size, position), text, fontSize, color,
                   alignment);
}

UiImage& AddPicture(RectTransform& element, const std::shared_ptr<const Image>& sprite,
                    Vec4 color) {
    UiImage& image = element.GetObject().AddComponent<UiImage>();
    image.sprite = sprite;
    image.color = color;
    // Without this a picture laid over a button would take the button's pointer events.
    image.raycastTarget = false;
    return image;
}

UiImage& AddPicture(World& world, const std::string& name, Transform& parent, Vec2 size,
                    Vec2 position, const std::shared_ptr<const Image>& sprite, Vec4 color) {
    return AddPicture(AddElement(world, name, parent, kCentre, size, position), sprite, color);
}

}  // namespace fc::screen
