/*
 * Finds elements by name in a parsed tree; the pointers returned point into that tree and last
 * only while it is unchanged.
 */
#include "engine/net/XmlElement.h"

namespace fc {

const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& c : children) {
        if (c.name == childName) return &c;
    }
    return nullptr;
}

void XmlElement::Select(std::string_view path, std::vector<const XmlElement*>& out) const {
    const size_t slash = path.find('/');
    // Without a slash, substr(0, npos) is the whole path.
    if (path.substr(0, slash) != name) return;
    if (slash == std::string_view::npos) {
        out.push_back(this);
        return;
    }
    const std::string_view rest = path.substr(slash + 1);
    for (const XmlElement& c : children) c.Select(rest, out);
}

}  // namespace fc
