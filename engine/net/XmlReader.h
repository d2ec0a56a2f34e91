#pragma once
// Reads an XML document into an XmlElement tree. Text from outside the game
// (downloads) comes through here, so the reader takes no risks with it:
//   - a document type declaration is refused outright, so no entity of its
//     own can expand (the "billion laughs" document), nor name a file;
//   - nesting deeper than kXmlMaxDepth and more than kXmlMaxElements
//     elements are refused;
//   - only the five named entities and character references are decoded.
// Faults are one line "<label>: <reason>" (with the byte offset of a
// syntax error). Nothing here throws.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/net/XmlElement.h"

namespace fc {

inline constexpr size_t kXmlMaxDepth = 32;
inline constexpr size_t kXmlMaxElements = 100000;

class XmlReader {
  public:
    // Parses `text` into `root` (the document element). False with `error` set
    // when the text is not one well-formed document within the bounds above.
    static bool Parse(std::string_view text, const std::string& label, XmlElement& root,
                      std::string& error);
};

}  // namespace fc
