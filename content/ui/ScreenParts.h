#pragma once
// What every interface screen of the game is built from: one palette for
// the HUD, the gameplay screens and the menus; the anchors of a parent; and
// elements placed on their parent. Sizes and positions in canvas units at
// the 1920 x 1080 reference.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace fc {

struct Image;
class RectTransform;
class Transform;
class UiImage;
class World;

namespace screen {

// --- palette ---
inline constexpr Vec4 kWhite{1.0f};
inline constexpr Vec4 kGrey{0.8f, 0.8f, 0.8f, 1.0f};
inline constexpr Vec4 kGold{1.0f, 0.80f, 0.18f, 1.0f};
inline constexpr Vec4 kCashGreen{0.45f, 0.85f, 0.40f, 1.0f};
inline constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};  // over what a dialog covers
// The ground of plates and dialogs, opaque; screens over the 3D scene let it
// through with WithAlpha.
inline constexpr Vec4 kPanelColor{0.09f, 0.11f, 0.13f, 1.0f};
inline constexpr Vec4 kButtonColor{0.20f, 0.26f, 0.30f, 1.0f};
inline constexpr Vec4 kGreenButton{0.16f, 0.50f, 0.24f, 1.0f};
inline constexpr Vec4 kGoldButton{0.55f, 0.40f, 0.08f, 1.0f};
inline constexpr Vec4 kRedButton{0.62f, 0.18f, 0.16f, 1.0f};

// `color` with another opacity. [alpha: 0..1]
Vec4 WithAlpha(Vec4 color, float alpha);

// --- anchors on a parent (the edges' middles named so, apart from the
// directions of the 3D space) ---
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopEdge{0.5f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kLeftEdge{0.0f, 0.5f};
inline constexpr Vec2 kRightEdge{1.0f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottomEdge{0.5f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

// --- elements ---
// An element of `size` anchored at `anchor` of `parent` with its pivot at
// the same point of itself: `position` is that point's offset (so at a
// corner anchor the element's corner sits `position` from the parent's).
RectTransform& AddElement(World& world, const std::string& name, Transform& parent, Vec2 anchor,
                          Vec2 size, Vec2 position = Vec2(0.0f));
// The same with the pivot at the element's centre: `position` is its
// centre's offset from the anchor.
RectTransform& AddCentred(World& world, const std::string& name, Transform& parent, Vec2 anchor,
                          Vec2 size, Vec2 position = Vec2(0.0f));

// A text on `element`.
Text& AddText(RectTransform& element, const std::string& text, float fontSize, Vec4 color = kWhite,
              TextAlignment alignment = TextAlignment::MiddleCenter);
// A text of `size` whose centre sits `position` from its parent's centre.
Text& AddText(World& world, const std::string& name, Transform& parent, Vec2 size, Vec2 position,
              const std::string& text, float fontSize, Vec4 color = kWhite,
              TextAlignment alignment = TextAlignment::MiddleCenter);

// A picture on `element`, tinted by `color`; it lets pointers through.
UiImage& AddPicture(RectTransform& element, const std::shared_ptr<const Image>& sprite,
                    Vec4 color = kWhite);
// A picture of `size` whose centre sits `position` from its parent's centre.
UiImage& AddPicture(World& world, const std::string& name, Transform& parent, Vec2 size,
                    Vec2 position, const std::shared_ptr<const Image>& sprite, Vec4 color = kWhite);

}  // namespace screen
}  // namespace fc
