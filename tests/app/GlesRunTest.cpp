// The game run on OpenGL ES 3.0 (--gles), the phones' API, as a script runs
// it: a headless mission with a screenshot drawn offscreen on ES. The
// picture must be written, show the mission (not one flat colour) as the
// same run draws it on desktop OpenGL, and the log must name the ES context.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "tests/app/GameProcess.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/OpenGlRequirement.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Distinct colours on a grid of every 8th pixel, at most `enough`.
size_t ColoursSeen(const Image& picture, size_t enough) {
    std::set<uint32_t> seen;
    for (int y = 0; y < picture.height; y += 8) {
        for (int x = 0; x < picture.width; x += 8) {
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            seen.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            if (seen.size() >= enough) return seen.size();
        }
    }
    return seen.size();
}

// Runs a headless mission 1 with a screenshot at 2 s, on ES when `gles`,
// and decodes the picture into `picture`; the log in `output`.
void ScreenshotOfMission(bool gles, Image& picture, std::string& output) {
    TempFolder folder;
    const std::string shot = folder.File("shot.png");
    std::vector<std::string> args = {"--headless", "--mission",          "1", "--screenshot",
                                     shot,         "--screenshot-after", "2"};
    if (gles) args.insert(args.begin(), "--gles");
    RunResult run = RunGame(args, true, folder);
    output = run.output;
    if (run.output.find("No window (") != std::string::npos ||
        run.output.find("No OpenGL renderer (") != std::string::npos) {
        FC_NO_OPENGL("no offscreen OpenGL" << (gles ? " ES" : "")
                                           << " context for the screenshot:\n"
                                           << run.output);
    }
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Screenshot written to " + shot), std::string::npos) << run.output;
    std::ifstream in(shot, std::ios::binary);
    ASSERT_TRUE(in) << "no screenshot at " << shot;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(ImageDecoder::Decode(bytes.data(), bytes.size(), {}, picture, error)) << error;
}

// A headless run is deterministic (fixed frame times, fixed seed), so the
// ES picture must be the desktop one.
TEST(GlesRunTest, HeadlessMissionScreenshotOnOpenGlEsMatchesDesktop) {
    LimitMesaToEs30();  // the game's context is then exactly the phones' 3.0
    Image es, desktop;
    std::string log;
    ScreenshotOfMission(true, es, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_NE(log.find("Window on offscreen: OpenGL ES 3."), std::string::npos) << log;
    EXPECT_EQ(es.width, 1280);
    EXPECT_EQ(es.height, 720);
    // Sky, ground, walls, soldiers and the HUD: far more than a handful of colours.
    EXPECT_GE(ColoursSeen(es, 64), 64u) << "the picture is nearly blank";

    ScreenshotOfMission(false, desktop, log);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(log.find("OpenGL ES"), std::string::npos) << log;
    PictureDifference d = Compare(desktop, es);
    EXPECT_LT(d.offShare, 0.001) << "largest channel difference " << d.largest;
    EXPECT_LE(d.largest, 8);
}

}  // namespace
}  // namespace fc::test
