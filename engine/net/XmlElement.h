#pragma once
// One element of a read-only XML tree (XmlReader): its name, its text (the
// first text or CDATA inside it, entities decoded) and its child elements in
// document order. Attributes, comments and processing instructions are not kept.

#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct XmlElement {
    std::string name;
    std::string text;
    std::vector<XmlElement> children;

    // The first child element named `childName`, or nullptr.
    const XmlElement* Child(std::string_view childName) const;
    // The elements at `path`, names separated by '/', the first naming this
    // element itself ("MoreGames/Android/Game": this is MoreGames, every
    // Android child of it, every Game child of those), in document order.
    void Select(std::string_view path, std::vector<const XmlElement*>& out) const;
};

}  // namespace fc
