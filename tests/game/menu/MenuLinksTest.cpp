// The menu's addresses: the shipped links file, the privacy-policy button
// by account through an application that records what it opens, and links
// files with one fault each, each fault one line naming file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/PolicyUI.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// FC_CONTENT_DIR has to come from the build as a string that std::string accepts; the path is
// fixed before any test runs.
const std::string kShippedLinks = std::string(FC_CONTENT_DIR) + "/data/links.json";

// Uses EXPECT because a gtest ASSERT cannot leave a function that returns a value; after a logged
// line the caller still gets whatever was loaded.
MenuLinks Shipped() {
    LogCapture log;
    MenuLinks links = MenuLinks::LoadOrEmpty(kShippedLinks);
    // The text after << is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    return links;
}

TEST(MenuLinksTest, ShippedFileGivesSevenPagesForEightAccountsAndTheStorePages) {
    const MenuLinks links = Shipped();
    EXPECT_TRUE(MenuLinks::IsAcceptedAddress(links.developerPage)) << links.developerPage;
    EXPECT_TRUE(MenuLinks::IsAcceptedAddress(links.productPage)) << links.productPage;
    EXPECT_NE(links.developerPage, links.productPage);
    // The set drops duplicates, so eight pages with one equal pair leave 7. The size alone does
    // not tell which pair is equal; the indices 3 and 4 below, accounts 4 and 5, pin that down.
    const std::set<std::string> pages(links.privacyPages.begin(), links.privacyPages.end());
    EXPECT_EQ(pages.size(), 7u) << "accounts 4 and 5 share one page, the others have their own";
    EXPECT_EQ(links.privacyPages[3], links.privacyPages[4]);
}

class PolicyUITest : public ::testing::Test {
  protected:
    PolicyUITest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        // Stands in for a browser: each address handed over is appended to opened, and true
        // reports success.
        world.AddSystem<Application>([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        policy = &world.CreateObject("Privacy").AddComponent<PolicyUI>();
        // Pages come from the shipped file, so each fixture test also repeats the check that it
        // loads without a log line.
        policy->privacyPages = Shipped().privacyPages;
    }
    // What one press opens for `account` (a number, as a scene stores it).
    std::vector<std::string> Press(int account) {
        // Without this, a press that opens nothing would still return the addresses of the press
        // before it.
        opened.clear();
        policy->accountName = static_cast<PolicyUI::Accounts>(account);
        policy->PrivacyPolicyBtn();
        return opened;
    }

    World world;
    PolicyUI* policy = nullptr;
    std::vector<std::string> opened;
};

TEST_F(PolicyUITest, EachAccountOpensItsPageAndNoneOpensNothing) {
    const auto& pages = policy->privacyPages;
    struct Case {
        int account;
        std::vector<std::string> opens;
    };
    // Account n uses pages[n - 1], so account 8 opens pages[7]. Account 5 is written with
    // pages[3], the page it shares with account 4. 0, 9 and -1 lie outside the accounts and must
    // record nothing.
    const Case cases[] = {{0, {}},         {1, {pages[0]}}, {2, {pages[1]}}, {3, {pages[2]}},
                          {4, {pages[3]}}, {5, {pages[3]}}, {6, {pages[5]}}, {7, {pages[6]}},
                          {8, {pages[7]}}, {9, {}},         {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("account " + std::to_string(c.account));
        EXPECT_EQ(Press(c.account), c.opens);
    }
}

TEST_F(PolicyUITest, AccountWithoutAPageOpensNothing) {
    // Index 1 belongs to account 2. The entry stays in place as an empty string, and the press
    // must not pass that empty address on.
    policy->privacyPages[1].clear();
    EXPECT_TRUE(Press(2).empty());
}

// ---------------------------------------------------------------- bad files

std::string LinksWith(const std::string& developer, const std::string& product,
                      const std::string& pages) {
    // The arguments are pasted in as raw JSON, so an address brings its own quotes and a case can
    // pass 42 or a plain string where a list belongs.
    return "{\"developerPage\": " + developer + ", \"productPage\": " + product +
           ", \"privacyPages\": " + pages + "}";
}

const std::string kDev = "\"https://store.example/dev\"";
const std::string kProduct = "\"https://store.example/game\"";
// count includes first: the loop starts at 1, so 8 gives first plus seven more, and 7 gives a list
// one short. A bad address passed as first lands at index 0, hence "privacyPages[0]" in the cases.
std::string Pages(const std::string& first = "\"https://policy.example/1\"", int count = 8) {
    std::string list = "[" + first;
    for (int i = 1; i < count; ++i)
        list += ", \"https://policy.example/" + std::to_string(i) + "\"";
    return list + "]";
}

struct BadLinks {
    const char* name;
    std::string text;
    std::string field;  // what the one line must name after the file
};

// gtest finds this by argument lookup, so it must stay in the namespace of BadLinks. It keeps the
// whole file text, over 3000 characters in TooLong, out of the test output.
void PrintTo(const BadLinks& c, std::ostream* os) {
    *os << c.name;
}

// Apart from the fault under test, a row uses good values, so the expected text can come from that
// fault alone.
std::vector<BadLinks> BadLinksCases() {
    return {
        {"NotJson", "{\"developerPage\": ", "malformed"},
        {"NotAnObject", "[1, 2]", "must be an object"},
        {"PlainHttp", LinksWith(kDev, "\"http://store.example/game\"", Pages()), "productPage"},
        {"ScriptAddress", LinksWith("\"javascript:alert(1)\"", kProduct, Pages()), "developerPage"},
        {"FileAddress", LinksWith(kDev, kProduct, Pages("\"file:///etc/passwd\"")),
         "privacyPages[0]"},
        {"StoreSchemeNotWeb", LinksWith("\"market://dev?id=1\"", kProduct, Pages()),
         "developerPage"},
        {"HostMissing", LinksWith(kDev, "\"https://\"", Pages()), "productPage"},
        {"SpaceInside", LinksWith(kDev, kProduct, Pages("\"https://policy.example/a b\"")),
         "privacyPages[0]"},
        {"NumberForAddress", LinksWith(kDev, "42", Pages()), "productPage"},
        {"SevenPages", LinksWith(kDev, kProduct, Pages("\"https://policy.example/0\"", 7)),
         "privacyPages"},
        {"PagesNotAList", LinksWith(kDev, kProduct, "\"https://policy.example/\""), "privacyPages"},
        {"TooLong",
         LinksWith(kDev, "\"https://store.example/" + std::string(3000, 'a') + "\"", Pages()),
         "productPage"},
        {"MissingField", "{\"developerPage\": " + kDev + ", \"privacyPages\": " + Pages() + "}",
         "productPage: missing"},
        {"MisspeltField",
         "{\"developerPage\": " + kDev + ", \"productPage\": " + kProduct +
             ", \"privacyPages\": " + Pages() + ", \"privacyPage\": 1}",
         "privacyPage: not a field"},
        {"KeyTwice",
         "{\"developerPage\": " + kDev + ", \"developerPage\": " + kDev +
             ", \"productPage\": " + kProduct + ", \"privacyPages\": " + Pages() + "}",
         "developerPage"},
    };
}

class MenuLinksBadFileTest : public ::testing::TestWithParam<BadLinks> {};

TEST_P(MenuLinksBadFileTest, OneLineNamesFileAndFieldAndNothingIsOpened) {
    Log::SetEcho(false);
    TempFolder folder;
    const std::string path = folder.File("links.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary) << GetParam().text;
    LogCapture log;
    const MenuLinks links = MenuLinks::LoadOrEmpty(path);
    // Stops here on any other count, since front() below needs an entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    const LogEntry& line = log.Entries().front();
    EXPECT_TRUE(line.isError);
    // rfind with position 0 can match only at the start, so this tests that the line begins with
    // the path.
    EXPECT_EQ(line.text.rfind(path + ": ", 0), 0u) << line.text;
    EXPECT_NE(line.text.find(GetParam().field), std::string::npos) << line.text;
    // One fault empties everything: in SevenPages both store addresses are good, yet they must
    // come back empty too.
    EXPECT_TRUE(links.developerPage.empty());
    EXPECT_TRUE(links.productPage.empty());
    for (const std::string& page : links.privacyPages) EXPECT_TRUE(page.empty());
}

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, MenuLinksBadFileTest, ::testing::ValuesIn(BadLinksCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MenuLinksTest, MissingFileIsOneLine) {
    Log::SetEcho(false);
    TempFolder folder;
    LogCapture log;
    // Nothing creates none.json in the new folder, so the load itself must fail, with one line and
    // empty links as for a bad file.
    const MenuLinks links = MenuLinks::LoadOrEmpty(folder.File("none.json"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries().front().text.find("none.json"), std::string::npos);
    EXPECT_TRUE(links.developerPage.empty());
}

}  // namespace
}  // namespace fc::test
