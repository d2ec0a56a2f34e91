// The desktop keyboard map: each key the help line lists, pressed through the
// input state the window fills, makes its HUD call and nothing else; held
// keys let go on release.
#include <ostream>
#include <string>

#include "ControlsProbe.h"
#include "game/player/KeyboardControls.h"

namespace fc::test {
namespace {

struct KeyCase {
    const char* key;
    const char* call;  // the HUD call the key stands for, for the case's name
    Start start;
    void (*onPress)(Controls&);  // what the press changes
    bool held = false;           // true: the release undoes it; false: the release changes nothing
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << '"' << c.key << "\" -> " << c.call;
}

std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return std::string(info.param.key) + "_" + info.param.call;
}

class KeyboardControlsTest : public ControlsProbe<PlayerFixture>,
                             public ::testing::WithParamInterface<KeyCase> {
  protected:
    KeyboardControlsTest() {
        input->FPSPlayerComponent = gc->FPSMAIN->GetComponent<KitPlayer>();
        // As the gameplay scene holds it: one object of its own.
        world.CreateObject("Keyboard").AddComponent<KeyboardControls>();
        driver.StepFrames(1, kFrame);
    }
    // One frame with the key going down (or up), as the window's event pump delivers it.
    void Key(const char* key, bool down) {
        world.GetSystem<InputSystem>()->state.PushKey(key, down);
        driver.StepFrames(1, kFrame);
    }
};

TEST_P(KeyboardControlsTest, PressMakesItsHudCallAndNothingElse) {
    const KeyCase& c = GetParam();
    Reach(c.start);
    if (HasFatalFailure()) return;
    Controls expected = Read();
    driver.StepFrames(1, kFrame);
    ASSERT_EQ(Read(), expected) << "settled before the key goes down";
    const Controls before = expected;
    c.onPress(expected);
    Key(c.key, true);
    EXPECT_EQ(Read(), expected) << "after pressing " << c.key;
    if (c.held) expected = before;
    Key(c.key, false);
    EXPECT_EQ(Read(), expected) << "after releasing " << c.key;
}

void OffToTheNextPoint(Controls& c) {
    c.point = 1;
    c.crouch = true;  // leaving cover crouched starts with the stand-up press
}

using C = Controls;
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardControlsTest,
    ::testing::Values(
        KeyCase{"left", "LeftDestination", Start::InCover, [](C& c) { c.cover = Cover::Left; }},
        KeyCase{"a", "LeftDestination", Start::InCover, [](C& c) { c.cover = Cover::Left; }},
        KeyCase{"right", "RightDestination", Start::InCover, [](C& c) { c.cover = Cover::Right; }},
        KeyCase{"d", "RightDestination", Start::InCover, [](C& c) { c.cover = Cover::Right; }},
        KeyCase{"down", "MiddleCover", Start::LeanedRight, [](C& c) { c.cover = Cover::Middle; }},
        KeyCase{"s", "MiddleCover", Start::LeanedRight, [](C& c) { c.cover = Cover::Middle; }},
        KeyCase{"n", "NextDestination", Start::InCover, OffToTheNextPoint},
        KeyCase{"return", "NextDestination", Start::InCover, OffToTheNextPoint},
        KeyCase{"space", "Fire", Start::Standing, [](C& c) { c.fire = true; }, true},
        KeyCase{"f", "fireHold", Start::Standing, [](C& c) { c.fire = true; }, true},
        KeyCase{"r", "RelodWeapon", Start::Standing, [](C& c) { c.reload = true; }},
        KeyCase{"z", "ZoomWeapon", Start::Standing, [](C& c) { c.zoom = true; }},
        KeyCase{"c", "ChangeGameType", Start::Standing,
                [](C& c) {
                    c.gameType = c.gameType == GameType::TPS ? GameType::FPS : GameType::TPS;
                    c.thirdPerson = c.gameType == GameType::TPS;
                }},
        KeyCase{"x", "crouchHold", Start::Standing, [](C& c) { c.crouch = true; }, true},
        KeyCase{"g", "SelectGrenade", Start::Standing, [](C& c) { c.grenade = true; }, true},
        KeyCase{"e", "selectNextPress", Start::Standing, [](C& c) { c.nextWeapon = true; }, true},
        KeyCase{"q", "selectPrevPress", Start::Standing, [](C& c) { c.previousWeapon = true; },
                true}),
    CaseName);

}  // namespace
}  // namespace fc::test
