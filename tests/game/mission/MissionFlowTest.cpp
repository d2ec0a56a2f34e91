// The mission controller: set-up from saved progress, purchased weapons,
// the gameplay music at the start, the delays of the result screens, and the
// restart.
#include "MissionFixture.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/ui/Loading.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {
namespace {

// Tests run a mission controller assembled in code instead of loaded from a scene. BuildMissionIn
// creates the controller, player, HUD and levels within one build and leaves gc, hud and inventory
// pointing at the newest set, which the test bodies and ResultScreenTest then read. Preferences
// have to be written before that build, because the controller picks its mission and gun from them
// as the build ends; weapons are checked only after a frame has been stepped. Tests that loop over
// worlds make each one current and give the role back to the fixture's world at the end.
class MissionFlowTest : public MissionFixture {
  protected:
    // Builds the gameplay objects in one build, as a scene load does, with
    // `levelCount` inactive levels and weapons in slots 0 to 8.
    void BuildMission(int levelCount = 3) { BuildMissionIn(world, levelCount, 0); }
    // The same in `w`, with weapons from `firstSlot` to 8 in a weapon order of
    // every slot (the empty ones without a weapon) when firstSlot is above 0,
    // as the kit lays it out.
    void BuildMissionIn(World& w, int levelCount, int firstSlot) {
        // The controller is added before its player and levels, so its set-up has to wait for
        // EndBuild; run any earlier, it would find no levels to choose from.
        w.BeginBuild(w.Scenes().ActiveScene());
        GameObject& gcObject = w.CreateObject("GameController");
        gc = &gcObject.AddComponent<GameController>();
        gc->pathType = PathType::Cover;
        GameObject& player = w.CreateObject("Player");
        gc->FPSMAIN = player;
        KitPlayer& kit = player.AddComponent<KitPlayer>();
        inventory = &player.AddComponent<KitWeaponInventory>();
        kit.PlayerWeaponsComponent = *inventory;
        // Sizing the order first keeps index equal to slot number: with firstSlot 2, entries 0 and
        // 1 and those past 8 stay empty.
        if (firstSlot > 0) inventory->weaponOrder.resize(kWeaponSlotCount);
        for (int slot = firstSlot; slot <= 8; ++slot) {
            GameObject& o = w.CreateObject("Weapon" + std::to_string(slot), &player.transform);
            o.AddComponent<KitWeapon>().weaponType = static_cast<WeaponType>(slot);
            if (firstSlot > 0) {
                inventory->weaponOrder[static_cast<size_t>(slot)] = o;
            } else {
                // Appending gives index equal to slot only because this branch runs with firstSlot
                // 0.
                inventory->weaponOrder.emplace_back(o);
            }
        }
        hud = &AddHud(w);
        for (int i = 0; i < levelCount; ++i) {
            GameObject& lo = w.CreateObject("Level" + std::to_string(i + 1));
            // Switched off before the handler is added, so a level found active after the build
            // was switched on by the controller.
            lo.SetActive(false);
            LevelHandler& lh = lo.AddComponent<LevelHandler>();
            GameObject& start = w.CreateObject("Start", &lo.transform);
            // Each start has its own x, 10 for the first level and 20 for the second, so the
            // player's position tells which level was chosen.
            start.transform.SetPosition({10.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
            lh.playerStartPos = start;
            gc->levels.emplace_back(lh);
        }
        w.EndBuild();
    }
    // Callers use the result without a null check, so ask only for slots the build filled,
    // firstSlot to 8.
    KitWeapon* Weapon(int slot) { return inventory->WeaponAt(slot); }

    // Each build overwrites these three. They point into the world it was given, so they must not
    // be used once a case's own World has gone out of scope.
    GameController* gc = nullptr;
    UIController* hud = nullptr;
    KitWeaponInventory* inventory = nullptr;
};

TEST_F(MissionFlowTest, FirstRunPlaysMissionOneWithTheDefaultGun) {
    BuildMission();
    EXPECT_EQ(gc->level, 1);
    EXPECT_EQ(gc->weaponType, WeaponType::M1911);
    ASSERT_TRUE(gc->currentLevel);
    EXPECT_TRUE(gc->levels[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(gc->levels[1]->GetObject().ActiveSelf());
    EXPECT_NEAR(gc->FPSMAIN->transform.Position().x, 10.0f, 1e-5f) << "placed at the level's start";
    driver.StepFrames(1, kFrame);
    EXPECT_TRUE(Weapon(2)->haveWeapon) << "the current gun is granted and selected";
    EXPECT_EQ(inventory->currentSlot, 2);
    EXPECT_EQ(gc->uiController.Get(), world.FindFirst<UIController>()) << "the HUD registered";
}

TEST_F(MissionFlowTest, GameplayMusicStartsOnTheMusicSourceWithTheMission) {
    Kestrion_SoundController& sc = AddSoundController();
    BuildMission();
    EXPECT_TRUE(audio->PlayLog().empty()) << "nothing plays at creation";
    driver.StepFrames(1, kFrame);
    const AudioSource* music = sc.musicSource.Get();
    ASSERT_NE(music, nullptr);
    std::vector<std::string> onMusic;
    for (const PlayRecord& r : audio->PlayLog()) {
        // The log covers both sources, so effects and one-shots are dropped; comparing the whole
        // remaining list then also catches a second start of the tune.
        if (r.source.Get() == music && !r.oneShot) onMusic.push_back(r.clipName);
    }
    const std::string gameplay = "sound" + std::to_string(static_cast<int>(SoundType::GamePlay));
    EXPECT_EQ(onMusic, (std::vector<std::string>{gameplay})) << "the gameplay tune, once";
    EXPECT_TRUE(music->IsPlaying());
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->Name(), gameplay);
}

// The two values are corrected differently. A mission goes to the nearest valid one, so with three
// levels 9 becomes 3 and -4 becomes 1, while a bad gun, whether 99 or -1, falls back to M1911.
TEST_F(MissionFlowTest, StoredMissionAndGunOutsideTheirRangesAreClamped) {
    struct Case {
        int mission, gun, expectMission;
        WeaponType expectGun;
    };
    for (const Case& c : {Case{3, 7, 3, WeaponType::Sniper}, Case{9, 2, 3, WeaponType::M1911},
                          Case{0, 99, 1, WeaponType::M1911}, Case{-4, -1, 1, WeaponType::M1911}}) {
        World w;
        w.MakeCurrent();
        w.Prefs().WriteInt("CurrentMission", c.mission);
        w.Prefs().WriteInt("CurrentGun", c.gun);
        w.BeginBuild(w.Scenes().ActiveScene());
        GameController& g = w.CreateObject("GC").AddComponent<GameController>();
        for (int i = 0; i < 3; ++i) {
            GameObject& lo = w.CreateObject("L");
            lo.SetActive(false);
            g.levels.emplace_back(lo.AddComponent<LevelHandler>());
        }
        // Opened just before EndBuild, so the count below covers only what set-up logs.
        LogCapture log;
        w.EndBuild();
        EXPECT_EQ(g.level, c.expectMission) << c.mission;
        EXPECT_EQ(g.weaponType, c.expectGun) << c.gun;
        // One line for each corrected value: {3, 7} logs none, {9, 2} one and {0, 99} two.
        EXPECT_EQ(log.Entries().size(), (c.mission != c.expectMission ? 1u : 0u) +
                                            (c.gun != static_cast<int>(c.expectGun) ? 1u : 0u));
    }
    // The case worlds took over as current and no longer exist, so the fixture's world is restored
    // before its own teardown.
    world.MakeCurrent();
}

TEST_F(MissionFlowTest, StoredGunWithoutAWeaponCarriesSlotTwoWithOneLine) {
    struct Case {
        const char* what;
        int stored;
        WeaponType carried;
        size_t lines;
    };
    const Case cases[] = {
        {"slot None (also a text value read as 0)", 0, WeaponType::M1911, 1},
        {"slot Knife", 1, WeaponType::M1911, 1},
        {"slot Grenade", 9, WeaponType::M1911, 1},
        {"slot Bow", 10, WeaponType::M1911, 1},
        {"slot Katana", 11, WeaponType::M1911, 1},
        {"slot Shield", 12, WeaponType::M1911, 1},
        {"slot FlashLight", 13, WeaponType::M1911, 1},
        {"not a slot", 99, WeaponType::M1911, 1},
        {"the default", 2, WeaponType::M1911, 0},
        {"a store weapon", 7, WeaponType::Sniper, 0},
        {"the last store weapon", 8, WeaponType::RocketLauncher, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.MakeCurrent();
        HeadlessDriver d(w);
        w.Prefs().WriteInt("CurrentGun", c.stored);
        LogCapture log;
        // Slots 0, 1 and those past 8 are empty here, so selecting a stored 1 or 9 unchanged would
        // hit an entry without a weapon.
        BuildMissionIn(w, 1, 2);  // the kit's weapon order: slots 2 to 8
        d.StepFrames(1, kFrame);
        EXPECT_EQ(gc->weaponType, c.carried);
        EXPECT_EQ(inventory->currentSlot, static_cast<int>(c.carried)) << "selected";
        ASSERT_NE(inventory->CurrentWeapon(), nullptr) << "the player is armed";
        EXPECT_TRUE(inventory->CurrentWeapon()->haveWeapon);
        size_t lines = 0;
        // rfind from position 0 can match only at the start of the text, so this counts lines
        // beginning with "Stored gun" and passes over the rest.
        for (const LogEntry& e : log.Entries())
            lines += e.text.rfind("Stored gun", 0) == 0 ? 1u : 0u;
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(log.HasErrorContaining("No weapon in slot"))
            << "no selection of an empty slot";
    }
    world.MakeCurrent();
}

TEST_F(MissionFlowTest, PurchasedGunsOnlyFromKeysZeroToFive) {
    world.Prefs().WriteInt("Guns0", 2);
    world.Prefs().WriteInt("Guns3", 5);
    world.Prefs().WriteInt("Guns5", 7);
    world.Prefs().WriteInt("Guns6", 8);   // never read
    world.Prefs().WriteInt("Guns1", 40);  // no such slot: skipped
    LogCapture log;
    BuildMission();
    driver.StepFrames(1, kFrame);
    // Slot 2 from Guns0 is left out, since the default gun is granted anyway and would prove
    // nothing.
    for (int slot : {5, 7}) {
        EXPECT_TRUE(Weapon(slot)->haveWeapon && Weapon(slot)->addsToTotalWeaps) << slot;
    }
    EXPECT_FALSE(Weapon(8)->haveWeapon);
    // Guns3 holds 5: the stored value names the slot, and the digit in the key does not.
    EXPECT_FALSE(Weapon(3)->haveWeapon);
    EXPECT_TRUE(log.HasLine("Purchase Gun :Guns3:5"));
    EXPECT_TRUE(log.HasLine("Purchase Gun :Guns1:40"));
    EXPECT_FALSE(log.HasLine("Purchase Gun :Guns6:8"));
}

// A timeline of mission ends and waits, and the result screens open by the
// end of each wait, in the order they opened.
struct ResultStep {
    enum class End { None, Complete, Failed } end;  // called before the wait
    double seconds;                                 // then this long is run
    float timeScale;                                // at this time scale
    // Cumulative: compared with everything opened since the timeline began, so later steps must
    // repeat earlier screens.
    std::vector<std::string> screens;               // open by then, in order
};

// Notes its object's name each time the object is switched on.
class OpenOrder : public Component {
  public:
    // Still null while AddComponent runs, so an OnEnable during the adding notes nothing.
    std::vector<std::string>* opened = nullptr;

  protected:
    void OnEnable() override {
        if (opened != nullptr) opened->push_back(GetObject().name);
    }
};

struct ResultTimeline {
    const char* name;
    std::vector<ResultStep> steps;
};

// GoogleTest calls this to show the parameter in its reports; without it the struct would be
// printed as raw bytes.
void PrintTo(const ResultTimeline& c, std::ostream* os) {
    *os << c.name;
}

class ResultScreenTest : public MissionFlowTest,
                         public ::testing::WithParamInterface<ResultTimeline> {};

TEST_P(ResultScreenTest, EachScreenWaitsItsDelayInGameTime) {
    BuildMission();
    driver.StepFrames(1, kFrame);
    std::vector<std::string> opened;
    for (GameObject* screen :
         {&hud->missionCompleted->GetObject(), &hud->missionFailed->GetObject()}) {
        screen->AddComponent<OpenOrder>().opened = &opened;
    }
    const std::vector<ResultStep>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const ResultStep& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // The end is reported before the wait, so its delay starts counting at the beginning of
        // this step.
        if (step.end == ResultStep::End::Complete) gc->OnMissionComplete();
        if (step.end == ResultStep::End::Failed) gc->OnMissionFailed();
        world.SetTimeScale(step.timeScale);
        // At time scale 0 the frames still run but game time stands still, which is how a pause is
        // played out.
        driver.RunSeconds(step.seconds, kFrame);
        EXPECT_EQ(opened, step.screens) << "at game time " << world.GetTime().gameTime;
    }
}

// These must equal the names of the HUD's screen objects, as OpenOrder notes object names.
const std::string kCompleteScreen = "MissionCompleteScreen";
const std::string kFailedScreen = "MissionFailedScreen";
using End = ResultStep::End;

INSTANTIATE_TEST_SUITE_P(
    Timelines, ResultScreenTest,
    ::testing::Values(
        // Paused the delay holds; a death within the completion delay shows
        // both screens, each after its own delay.
        ResultTimeline{"DeathDuringTheCompletionDelay",
                       {{End::Complete, 1.0, 1.0f, {}},
                        {End::None, 5.0, 0.0f, {}},
                        {End::Failed, 0.98, 1.0f, {}},
                        {End::None, 0.04, 1.0f, {kCompleteScreen, kFailedScreen}}}},
        ResultTimeline{"SecondCompletionRestartsTheDelay",
                       {{End::Complete, 1.5, 1.0f, {}},
                        {End::Complete, 1.9, 1.0f, {}},
                        {End::None, 0.2, 1.0f, {kCompleteScreen}}}}),
    [](const ::testing::TestParamInfo<ResultTimeline>& p) { return std::string(p.param.name); });

// A restart reloads the gameplay scene behind the loading screen and then
// adds the mission's environment beside it: build index 2 up to mission 10,
// 3 from mission 11.
TEST_F(MissionFlowTest, RestartReloadsTheMissionBehindTheLoadingScreenWithItsEnvironment) {
    struct Case {
        int mission;
        const char* environment;
        int buildIndex;
    };
    for (const Case& c : {Case{10, "EnvA", 2}, Case{11, "EnvB", 3}}) {
        SCOPED_TRACE(c.mission);
        World w;
        w.MakeCurrent();
        HeadlessDriver d(w);
        std::vector<std::string> built;
        // The inner lambda copies the name, because the outer parameter is gone by the time the
        // scene loads, but refers to the shared list, which must outlive the loads.
        auto scene = [&built](std::string name) {
            return SceneDef{name, [&built, name](World& into) {
                                built.push_back(name);
                                into.CreateObject(name + "Ground");
                            }};
        };
        // The position in this list is the build index: Startup 0, Gameplay 1, EnvA 2, EnvB 3.
        w.Scenes().SetBuildList(
            {scene("Startup"), scene("Gameplay"), scene("EnvA"), scene("EnvB")});
        // Twelve levels, so that missions 10 and 11 both exist.
        BuildMissionIn(w, 12, 0);
        d.StepFrames(1, kFrame);
        // A handle, not a raw pointer, because the reload destroys the object and the check below
        // has to ask whether it still exists.
        Handle<GameObject> oldMission = gc->GetObject();
        Loading* loading = hud->loading.Get();
        ASSERT_NE(loading, nullptr);
        gc->level = c.mission;
        LogCapture log;
        gc->OnLoadLevelAditive();
        EXPECT_TRUE(log.HasLine("Level No." + std::to_string(c.mission)));
        EXPECT_TRUE(loading->GetObject().ActiveSelf()) << "the loading screen is up";
        EXPECT_TRUE(loading->isLoading);
        // The loading screen was checked straight after the call; the scenes themselves need these
        // frames to load.
        d.StepFrames(SceneManager::kBackgroundFrames + 1, kFrame);
        EXPECT_EQ(built, (std::vector<std::string>{"Gameplay", c.environment}))
            << "the mission first, then its environment";
        const std::vector<SceneInfo>& loaded = w.Scenes().LoadedScenes();
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[0].buildIndex, 1);
        EXPECT_EQ(loaded[1].buildIndex, c.buildIndex);
        EXPECT_FALSE(oldMission) << "the old mission is gone";
        const GameObject* ground = w.FindObject(std::string(c.environment) + "Ground");
        ASSERT_NE(ground, nullptr) << "its objects exist";
        // The ground must belong to the environment's own scene, not to the mission loaded before
        // it.
        EXPECT_EQ(ground->Scene(), loaded[1].id);
    }
    world.MakeCurrent();
}

}  // namespace
}  // namespace fc::test
