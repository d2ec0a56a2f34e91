/*
 * Checks the functions that find an address's scheme, match it against a list, resolve a reference
 * against its document, prepare an address for the log and turn a file path into an address. Each
 * test passes literal strings and compares the returned text or flag, so the tests share no state
 * and need no order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/NetAddress.h"

namespace fc {
namespace {

// A scheme is a name that starts with a letter and ends at a colon, and it comes back in lower
// case. A leading space or digit, an empty name or a missing colon gives an empty string.
TEST(NetAddress, SchemeIsReadOnlyFromAWellFormedStart) {
    struct Case {
        const char* address;
        const char* scheme;
    } cases[] = {
        {"https://a.example/x", "https"},
        {"HTTP://a", "http"},
        {"MARKET://details?id=a", "market"},
        {"file:///tmp/a", "file"},
        {"javascript:alert(1)", "javascript"},
        {"a+b.c-d:x", "a+b.c-d"},
        {"pictures/a.png", ""},
        {":nothing", ""},
        {"1http://a", ""},
        {" https://a", ""},
        {"", ""},
        {"no-colon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(AddressScheme(c.address), c.scheme);
    }
}

TEST(NetAddress, SchemeListMatchesWholeNamesOnly) {
    EXPECT_TRUE(AddressSchemeIn("https://a", "http,https"));
    EXPECT_TRUE(AddressSchemeIn("HTTP://a", "http,https"));
    EXPECT_FALSE(AddressSchemeIn("ftp://a", "http,https"));
    EXPECT_FALSE(AddressSchemeIn("http://a", "https"));  // no prefix match
    EXPECT_FALSE(AddressSchemeIn("ht://a", "http"));
    EXPECT_FALSE(AddressSchemeIn("relative/a.png", "http,https,file"));
}

TEST(NetAddress, ReferencesResolveAgainstTheirDocument) {
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
    } cases[] = {
        {"http://127.0.0.1:80/feed/list.xml", "a.png", "http://127.0.0.1:80/feed/a.png"},
        {"http://h/feed/list.xml", "/top.png", "http://h/top.png"},
        {"http://h/feed/list.xml", "../up.png", "http://h/up.png"},
        {"http://h/feed/list.xml", "https://other/b.png", "https://other/b.png"},
        {"http://h/feed/list.xml", "file:///etc/passwd", "file:///etc/passwd"},
        {"file:///game/content/feed/more_games.xml", "pic.png",
         "file:///game/content/feed/pic.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.reference);
        std::string out;
        std::string error;
        ASSERT_TRUE(ResolveAddress(c.base, c.reference, out, error)) << error;
        EXPECT_EQ(out, c.expected);
    }
    std::string out;
    std::string error;
    EXPECT_FALSE(ResolveAddress("not an address", "a.png", out, error));
    EXPECT_FALSE(error.empty());
}

TEST(NetAddress, LoggedAddressesStayOnOneLineOfBoundedLength) {
    EXPECT_EQ(AddressForLog("https://a/b?c=1"), "https://a/b?c=1");
    EXPECT_EQ(AddressForLog("a\nerror: forged\r"), "a%0Aerror: forged%0D");
    // The percent sign is escaped as well, so an escape in the log can be told from the same
    // characters in the address.
    EXPECT_EQ(AddressForLog("100%\x01\xff"), "100%25%01%FF");
    // The 50 characters past the limit are dropped and three dots added, so the result is three
    // longer than the limit.
    const std::string longText(kLoggedAddressMax + 50, 'x');
    EXPECT_EQ(AddressForLog(longText), std::string(kLoggedAddressMax, 'x') + "...");
}

TEST(NetAddress, FileAddressEncodesWhatAnAddressCannotCarry) {
    EXPECT_EQ(FileAddress("/a/b c/d.xml"), "file:///a/b%20c/d.xml");
    EXPECT_EQ(FileAddress("/plain/feed.xml"), "file:///plain/feed.xml");
    EXPECT_EQ(FileAddress("relative/feed.xml"), "");
    EXPECT_EQ(FileAddress(""), "");
}

}  // namespace
}  // namespace fc
