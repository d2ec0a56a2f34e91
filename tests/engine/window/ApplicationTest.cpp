// The application services: which addresses are opened, quitting as the
// running game sees it, the frame rate asked for, and the platform code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "engine/window/WindowSystem.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/SoftwareGlDriver.h"

namespace fc {
namespace {

struct AddressCase {
    const char* address;
    bool opened;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << '"' << c.address << '"';
}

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
    ::testing::Values(
        AddressCase{"https://example.org/policy", true}, AddressCase{"http://example.org", true},
        AddressCase{"HTTPS://EXAMPLE.ORG", true},
        AddressCase{"market://details?id=org.example.game", true},
        AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
        AddressCase{"JavaScript:alert(1)", false}, AddressCase{"intent://x#Intent;end", false},
        AddressCase{"https:evil", false}, AddressCase{"https://example.org/a b", false},
        AddressCase{"https://example.org/;rm -rf ~\n", false}, AddressCase{"example.org", false},
        AddressCase{"", false}),
    CaseName);

// Quitting ends the game as it runs: the main loop, pumped by the window
// system, stops after the frame in which the game quit or the window was
// closed. An offscreen window with the OpenGL renderer stands in for the
// game's.
TEST(ApplicationQuit, QuitOrAClosedWindowEndsTheMainLoopAfterThatFrame) {
    struct Case {
        const char* what;
        std::function<void(World&)> quit;
    };
    const Case cases[] = {
        {"the game quits", [](World& w) { w.GetSystem<Application>()->Quit(); }},
        {"the window is closed",
         [](World&) {
             SDL_Event e;
             std::memset(&e, 0, sizeof e);
             e.type = SDL_QUIT;
             ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
         }},
    };
    // The window forces its video driver for the whole process; later tests
    // of this program choose their own.
    struct DriverReset {
        ~DriverReset() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
    } reset;
    test::PinSoftwareGlDriver();
    constexpr uint64_t kQuitFrame = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOptions options;
        options.width = options.height = 64;
        options.vsync = false;
        options.mode = VideoMode::Offscreen;
        std::string error;
        std::unique_ptr<Window> window = Window::Open(options, error);
        if (!window) {
            FC_NO_OPENGL("no window through the offscreen driver: " << error);
        }
        std::unique_ptr<GlRenderer> gl = GlRenderer::Create(error);
        ASSERT_TRUE(gl) << error;
        World world;
        world.AddSystem<Application>([](const std::string&) { return true; });
        WindowSystem& windows = world.AddSystem<WindowSystem>(world, *window);
        world.AddSystem<RenderSystem>(std::move(gl));
        MainLoop loop(world);
        long frames = loop.Run(
            [&] {
                if (world.GetTime().frameCount == kQuitFrame) c.quit(world);
                return windows.Pump();
            },
            1.0);  // a loop that ignores the quit stops here and fails the count
        EXPECT_EQ(frames, static_cast<long>(kQuitFrame));
    }
}

// A frame rate outside 1 to the pacer's highest is refused with a line and
// leaves the last good request standing.
TEST(ApplicationFrameRate, KeepsTheLastRateInRangeAskedFor) {
    struct Step {
        int asked;
        int held;
        bool refused;
    };
    const Step steps[] = {{30, 30, false},
                          {0, 30, true},
                          {60, 60, false},
                          {-30, 60, true},
                          {1, 1, false},
                          {FramePacer::kMaxRate, FramePacer::kMaxRate, false},
                          {FramePacer::kMaxRate + 1, FramePacer::kMaxRate, true}};
    Application app([](const std::string&) { return true; });
    EXPECT_EQ(app.RequestedFrameRate(), 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "asked " << step.asked);
        LogCapture log;
        Log::SetEcho(false);
        app.RequestFrameRate(step.asked);
        Log::SetEcho(true);
        EXPECT_EQ(app.RequestedFrameRate(), step.held);
        EXPECT_EQ(log.HasErrorContaining("Refused frame rate"), step.refused);
    }
}

// The platform code agrees with the platform the running program reports,
// not only with the build's own choice.
TEST(ApplicationPlatform, CodeMatchesThePlatformTheSystemReports) {
    struct Case {
        const char* reported;
        PlatformCode code;
    };
    const Case cases[] = {{"Linux", PlatformCode::LinuxDesktop},
                          {"Windows", PlatformCode::WindowsDesktop},
                          {"Mac OS X", PlatformCode::MacDesktop},
                          {"iOS", PlatformCode::MacDesktop},  // phone builds are not made yet
                          {"Android", PlatformCode::Android}};
    const std::string running = SDL_GetPlatform();
    PlatformCode expected = PlatformCode::Unknown;
    for (const Case& c : cases) {
        if (running == c.reported) expected = c.code;
    }
    EXPECT_EQ(Application::Platform(), expected) << "running on " << running;
    if (expected == PlatformCode::Unknown) {
        ADD_FAILURE() << "no platform code for '" << running << "'";
    }
}

}  // namespace
}  // namespace fc
