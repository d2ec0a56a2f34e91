#pragma once
// Paints small interface pictures (button icons, weapon silhouettes, round
// button faces) from shapes, smoothed at their edges, into an RGBA image.
//
// Coordinates are in units of the picture's height: x from 0 (left) to
// width / height, y from 0 (top) to 1 (bottom). Shapes are painted over each
// other in call order; colours are linear RGBA 0..1 (alpha blends).
// Sizes: width and height in pixels [Limit: 1..1024].

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace fc {

class IconPainter {
  public:
    IconPainter(int width, int height);

    void Disc(Vec2 centre, float radius, Vec4 colour);
    void Ring(Vec2 centre, float radius, float thickness, Vec4 colour);
    // The ring between two angles (degrees, 0 along +x, rising towards +y, i.e. clockwise on
    // screen).
    void Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees,
             Vec4 colour);
    void Box(Vec2 min, Vec2 max, Vec4 colour, float cornerRadius = 0.0f);
    // A stroke with round ends.
    void Line(Vec2 a, Vec2 b, float thickness, Vec4 colour);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Vec4 colour);

    // The picture painted so far.
    std::shared_ptr<const Image> Finish() const;
    // A picture of width x height that keeps no pixels on the CPU: `shapes`
    // paints them again each time they are wanted (see Image::paint), so it
    // must paint the same every call and outlive nothing it refers to.
    static std::shared_ptr<const Image> OnDemand(int width, int height,
                                                 std::function<void(IconPainter&)> shapes);

  private:
    // Paints every pixel of the box [min, max] (units) whose centre lies at a
    // signed distance d (units, negative inside) from the shape given by `distance`.
    template <class Distance>
    void Paint(Vec2 min, Vec2 max, Vec4 colour, Distance distance);
    void Blend(int x, int y, Vec4 colour, float coverage);

    Image image_;
    float scale_ = 1.0f;  // pixels per unit
};

}  // namespace fc
