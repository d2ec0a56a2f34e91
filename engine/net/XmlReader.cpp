/*
 * Parses XML with pugixml into a temporary document, then copies its elements into an XmlElement
 * tree that no longer depends on it. Parse rejects malformed text, doctypes and a missing root
 * before CopyElement walks down from the root, sharing one CopyState. A failed parse leaves the
 * root empty and an error that begins with the label.
 */
#include "engine/net/XmlReader.h"

#include <pugixml.hpp>

namespace fc {

namespace {

struct CopyState {
    size_t elements = 0;
    std::string error;
};

// Recursion is bounded by kXmlMaxDepth, checked before each step down.
bool CopyElement(const pugi::xml_node& from, XmlElement& to, size_t depth, CopyState& state) {
    if (depth > kXmlMaxDepth) {
        state.error = "elements nested deeper than " + std::to_string(kXmlMaxDepth);
        return false;
    }
    // Counts over the whole tree, not per parent, so wide documents are bounded as well as deep
    // ones.
    if (++state.elements > kXmlMaxElements) {
        state.error = "more than " + std::to_string(kXmlMaxElements) + " elements";
        return false;
    }
    to.name = from.name();
    to.text = from.text().get();
    for (const pugi::xml_node& child : from.children()) {
        if (child.type() != pugi::node_element) continue;
        to.children.emplace_back();
        // The reference stays valid during the call, since deeper levels append only to their own
        // children.
        if (!CopyElement(child, to.children.back(), depth + 1, state)) return false;
    }
    return true;
}

}  // namespace

bool XmlReader::Parse(std::string_view text, const std::string& label, XmlElement& root,
                      std::string& error) {
    root = XmlElement();
    pugi::xml_document doc;
    // With parse_doctype the declaration becomes a node, so it can be refused
    // below instead of being skipped without a word.
    const unsigned flags = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), flags);
    if (!parsed) {
        error = label + ": malformed XML at byte " + std::to_string(parsed.offset) + ": " +
                parsed.description();
        return false;
    }
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_doctype) {
            error = label + ": document type declarations are not accepted";
            return false;
        }
    }
    const pugi::xml_node top = doc.document_element();
    if (!top) {
        error = label + ": no root element";
        return false;
    }
    CopyState state;
    // The root is depth 1, so exactly kXmlMaxDepth levels pass.
    if (!CopyElement(top, root, 1, state)) {
        // Drops the part copied before the limit was hit.
        root = XmlElement();
        error = label + ": " + state.error;
        return false;
    }
    return true;
}

}  // namespace fc
