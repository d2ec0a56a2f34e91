/*
 * Checks that XmlReader turns a document into a tree of elements, and that it refuses documents
 * that are broken, too large or carry a document type. One test parses a good feed and walks it
 * with Select and Child. The other runs a table of bad documents and looks at the error text and
 * at the tree left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/XmlReader.h"

namespace fc {
namespace {

TEST(XmlReader, ReadsNamesTextsAndChildrenInOrder) {
    const std::string text =
        "<?xml version=\"1.0\"?><!-- c --><MoreGames><Android>"
        "<Game><A> one &amp; two </A><B><![CDATA[<raw>]]></B></Game>"
        "<Other/><Game><A>&#65;&lt;</A></Game></Android><Android><Game/></Android></MoreGames>";
    XmlElement root;
    std::string error;
    ASSERT_TRUE(XmlReader::Parse(text, "feed", root, error)) << error;
    EXPECT_EQ(root.name, "MoreGames");
    std::vector<const XmlElement*> games;
    // The path starts with the root's own name and follows every match at each step, so the games
    // of both Android elements arrive in document order and Other is skipped.
    root.Select("MoreGames/Android/Game", games);
    ASSERT_EQ(games.size(), 3u);
    // Entities are decoded, but the spaces around the text are kept.
    EXPECT_EQ(games[0]->Child("A")->text, " one & two ");
    EXPECT_EQ(games[0]->Child("B")->text, "<raw>");
    EXPECT_EQ(games[1]->Child("A")->text, "A<");
    // A missing child is null, so callers must check before they read its text.
    EXPECT_EQ(games[2]->Child("A"), nullptr);
    std::vector<const XmlElement*> none;
    root.Select("Feed/Android/Game", none);
    EXPECT_TRUE(none.empty());
}

// Every document here must be refused with one line that names the label.
TEST(XmlReader, HostileOrBrokenDocumentsAreRefused) {
    std::string deep;
    // Well formed, so the 40 levels of nesting are the only reason to refuse it.
    for (int i = 0; i < 40; ++i) deep += "<a>";
    for (int i = 0; i < 40; ++i) deep += "</a>";
    std::string wide = "<r>";
    // The <= makes one element more than the limit, even before the root is counted.
    for (size_t i = 0; i <= kXmlMaxElements; ++i) wide += "<e/>";
    wide += "</r>";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"unclosed element", "<MoreGames><Android>", "malformed XML"},
        {"mismatched end", "<a><b></a></b>", "malformed XML"},
        {"text after the root", "<a/>junk<", "malformed XML"},
        {"empty", "", "No document element"},
        {"comment only", "<!-- nothing -->", "No document element"},
        {"billion laughs",
         "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
         "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
         "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
         "<MoreGames><Android><Game><GameScreenshot>&lol3;</GameScreenshot></Game></Android>"
         "</MoreGames>",
         "document type declarations are not accepted"},
        {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
         "document type declarations are not accepted"},
        {"nesting too deep", deep, "nested deeper than"},
        {"too many elements", wide, "elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlElement root;
        // Filled in beforehand to prove that a failed parse clears the caller's element instead of
        // leaving old content in it.
        root.name = "stale";
        std::string error;
        EXPECT_FALSE(XmlReader::Parse(c.text, "feed.xml", root, error));
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind("feed.xml: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(root.name.empty() && root.children.empty());
    }
}

}  // namespace
}  // namespace fc
