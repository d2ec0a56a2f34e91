/*
 * Draws a block of lines aligned in a rect. The block's height fixes the first baseline, then each
 * line is measured and placed sideways on its own.
 */
#include "engine/ui/Text.h"

#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/UiBatcher.h"

namespace fc {

namespace {

// Column and Row rely on the enum's order, three columns to a row: MiddleRight is 5, so column 2
// and row 1.
int Column(TextAlignment a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAlignment a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

size_t LineCount(std::string_view s) {
    size_t n = 1;
    for (char c : s) n += c == '\n' ? 1 : 0;
    return n;
}

}  // namespace

void Text::Draw(UiBatcher& batcher, const UiRect& rect) const {
    const Font* f = font ? font.get() : batcher.DefaultFont();
    if (f == nullptr || text.empty() || !(fontSize > 0.0f)) return;
    std::string_view all(text);
    float lineHeight = f->LineHeight(fontSize);
    float ascent = f->Ascent(fontSize);
    float descent = f->Descent(fontSize);
    // The block runs from the first line's ascender to the last line's descender.
    float blockHeight = ascent - descent + lineHeight * static_cast<float>(LineCount(all) - 1);
    float blockTop = rect.max.y;
    if (Row(alignment) == 1) blockTop = rect.Center().y + blockHeight * 0.5f;
    if (Row(alignment) == 2) blockTop = rect.min.y + blockHeight;
    float baseline = blockTop - ascent;
    Vec4 col = DrawColor();
    size_t start = 0;
    // The <= gives a trailing '\n' its empty last line, as LineCount does; after the last line
    // start is size + 1 and the loop ends.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        float width = f->MeasureLine(line, fontSize);
        float x = rect.min.x;
        if (Column(alignment) == 1) x = rect.Center().x - width * 0.5f;
        if (Column(alignment) == 2) x = rect.max.x - width;
        f->AppendLine(batcher, line, {x, baseline}, fontSize, col);
        baseline -= lineHeight;
        start = end + 1;
    }
}

}  // namespace fc
