#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/window/Application.h"

namespace fc {
namespace {

struct AddressCase {
    const char* address;
    bool opened;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

std::string CaseName(const ::testing::TestParamInfo<AddressCase>& info) {
    std::string name = std::to_string(info.index) + (info.param.opened ? "_opened_" : "_refused_");
    for (const char* c = info.param.address; *c != '\0' && name.size() < 40; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

class ApplicationTest : public ::testing::TestWithParam<AddressCase> {
protected:
    std::vector<std::string> opened_;
    Application app_{[this](const std::string& a) {
        opened_.push_back(a);
        return true;
    }};
};

TEST_P(ApplicationTest, OpensOnlyWebAndStoreAddresses) {
    const AddressCase& c = GetParam();
    LogCapture log;
    Log::SetEcho(false);
    EXPECT_EQ(app_.OpenAddress(c.address), c.opened);
    Log::SetEcho(true);
    if (c.opened) {
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_.front(), c.address);
    } else {
        EXPECT_TRUE(opened_.empty()) << "the opener must never see a refused address";
        EXPECT_TRUE(log.HasErrorContaining("Refused to open address"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ApplicationTest,
    ::testing::Values(AddressCase{"https://example.org/policy", true},
                      AddressCase{"http://example.org", true},
                      AddressCase{"HTTPS://EXAMPLE.ORG", true},
                      AddressCase{"market://details?id=org.example.game", true},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"JavaScript:alert(1)", false},
                      AddressCase{"intent://x#Intent;end", false},
                      AddressCase{"https:evil", false},
                      AddressCase{"https://example.org/a b", false},
                      AddressCase{"https://example.org/;rm -rf ~\n", false},
                      AddressCase{"example.org", false},
                      AddressCase{"", false}),
    CaseName);

TEST(ApplicationQuit, QuitIsRecordedForTheLoop) {
    Application app([](const std::string&) { return true; });
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

TEST(ApplicationPlatform, LinuxBuildsReportTheDesktopCode) {
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(Application::Platform(), PlatformCode::LinuxDesktop);
#else
    GTEST_SKIP() << "only checked on desktop Linux";
#endif
}

}  // namespace
}  // namespace fc
