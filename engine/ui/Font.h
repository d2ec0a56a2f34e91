#pragma once
// A typeface for interface text: the glyphs of a TrueType file (Latin-1,
// code points 32..255) baked once into a coverage atlas, or, when no usable
// file is found, a built-in stroke font (ASCII only, drawn as plain quads)
// so text still shows. Other code points draw as '?'.
//
// Sizes are the height from the highest ascender to the lowest descender in
// the caller's units (canvas units for Text).

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace fc {

class UiBatcher;

class Font {
  public:
    // Never empty: a missing or broken file logs one error line and gives
    // the built-in font. [bakeHeight: atlas glyph height in pixels, 8..128]
    static std::shared_ptr<Font> Load(const std::string& path, float bakeHeight = 48.0f);
    static std::shared_ptr<Font> BuiltIn();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsBuiltIn() const;
    // The atlas picture (white, coverage in alpha), whose pixels its paint
    // makes (Image::paint); nullptr for the built-in font.
    const Image* Atlas() const;
    // An atlas spot that is fully opaque, for drawing plain colours from the atlas.
    Vec2 OpaqueUv() const;

    float Ascent(float size) const;      // baseline to top, > 0
    float Descent(float size) const;     // baseline to bottom, < 0
    float LineHeight(float size) const;  // baseline to next baseline
    // Width of one line of UTF-8 text (no newlines).
    float MeasureLine(std::string_view line, float size) const;
    // Draws one line with its baseline starting at `baselineLeft` (layout space, +Y up).
    void AppendLine(UiBatcher& batcher, std::string_view line, Vec2 baselineLeft, float size,
                    Vec4 color) const;

  private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    static bool Bake(Impl& impl);
    const char* BuiltInText(std::string_view line) const;
    // Extra advance between two baked characters (indices from 0), in bake pixels.
    float Kerning(int first, int second) const;
    void AppendBuiltInLine(UiBatcher& batcher, std::string_view line, Vec2 baselineLeft, float size,
                           Vec4 color) const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fc
