// Scene loads: single, additive and background, merging, kept objects and
// unknown scenes.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Each test queues loads on the world's scene manager, steps frames with the headless driver, then
// compares the names of the loaded scenes and looks up objects by name. The build list gives each
// scene a builder that creates a single root object named after it, so finding that root tells
// that the scene was built. Loads are checked only after a frame has run, while a merge is checked
// at once.
constexpr float kFrame = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        Log::SetEcho(false);
        // The builder keeps only the pointer, which stays valid because the names passed in are
        // string literals.
        auto scene = [](const char* root) {
            return [root](World& w) { w.CreateObject(root); };
        };
        // Position in this list is the index the tests load by: 1 is Gameplay and 2 is Desert.
        // With four entries, 4 is the first index out of range.
        world.Scenes().SetBuildList({{"Startup", scene("StartupRoot")},
                                     {"Gameplay", scene("GameplayRoot")},
                                     {"Desert", scene("DesertRoot")},
                                     {"Snow", scene("SnowRoot")}});
    }
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        // The cast is there because this method is const and so sees a const world. The names are
        // copied out, so the result does not change with later loads.
        for (const SceneInfo& s : const_cast<World&>(world).Scenes().LoadedScenes()) {
            names.push_back(s.name);
        }
        return names;
    }
    Journal journal;  // outlives the world
    World world;
    // Members are destroyed in reverse order: the driver goes before the world it refers to, and
    // the world before the journal.
    HeadlessDriver driver{world};
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsSurvivors) {
    GameObject& keeper = world.CreateObject("Keeper");
    keeper.AddComponent<Recorder>(journal, "k");
    world.KeepAcrossLoads(keeper);
    GameObject& temp = world.CreateObject("Temp");
    Handle<GameObject> tempHandle(temp);
    ASSERT_TRUE(world.Scenes().LoadScene(1));
    // LoadScene only queues the load; the scenes are swapped while this frame runs.
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Gameplay"}));
    // The handle turns false once its object is destroyed. The plain reference temp must not be
    // used from here on.
    EXPECT_FALSE(tempHandle);
    ASSERT_NE(world.FindObject("Keeper"), nullptr);
    EXPECT_NE(world.FindObject("GameplayRoot"), nullptr);
    EXPECT_EQ(world.FindObject("GameplayRoot")->Scene(), world.Scenes().ActiveScene());
    ASSERT_TRUE(world.Scenes().LoadScene("Startup"));
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(world.FindObject("GameplayRoot"), nullptr);
    EXPECT_NE(world.FindObject("Keeper"), nullptr);
    // Two single loads have passed, yet the journal holds just the three entries from the start:
    // the kept object was neither disabled nor created again.
    EXPECT_EQ(journal, (Journal{"k.create", "k.enable", "k.start"})) << "never disabled";
}

TEST_F(SceneTest, BackgroundLoadProgressRisesToOneThenAdditiveLoadFollows) {
    std::shared_ptr<SceneLoad> load = world.Scenes().LoadSceneAsync(1);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(world.Scenes().LoadScene(2, LoadMode::Additive));  // queued behind it
    std::vector<float> seen;
    // The cap of six frames makes a load that never finishes fail the test instead of hanging it.
    // A correct load takes four passes, which record 0, 0.25, 0.5 and 0.75 before isDone ends the
    // loop.
    for (int i = 0; i < 6 && !load->isDone; ++i) {
        seen.push_back(load->progress);
        driver.StepFrames(1, kFrame);
        // The root must appear in the very frame that reports the load done, so no half-loaded
        // scene is visible while progress is still rising.
        EXPECT_EQ(world.FindObject("GameplayRoot") != nullptr, load->isDone) << "frame " << i;
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    // No frame is stepped after the loop, so Desert must have loaded in the same frame in which
    // the background load finished.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Gameplay", "Desert"}))
        << "the additive load waited for the background load and was not replaced by it";
    EXPECT_EQ(world.FindObject("DesertRoot")->Scene(), world.Scenes().LoadedScenes()[1].id);
}

TEST_F(SceneTest, MergeMovesObjectsAndUnloadsTheSource) {
    world.Scenes().LoadScene("Gameplay");
    world.Scenes().LoadScene("Snow", LoadMode::Additive);
    driver.StepFrames(1, kFrame);
    const auto& scenes = world.Scenes().LoadedScenes();
    ASSERT_EQ(scenes.size(), 2u);
    // The ids are copied before the merge, since merging removes an entry from the list that
    // scenes refers to.
    SceneId gameplay = scenes[0].id;
    SceneId snow = scenes[1].id;
    // The source comes first and the target second. The merge takes effect without a frame step.
    EXPECT_TRUE(world.Scenes().MergeScenes(snow, gameplay));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Gameplay"}));
    EXPECT_EQ(world.FindObject("SnowRoot")->Scene(), gameplay);
    LogCapture log;
    // Snow was unloaded by the first merge, so its id no longer names a loaded scene and the
    // repeat is refused.
    EXPECT_FALSE(world.Scenes().MergeScenes(snow, gameplay));
    EXPECT_TRUE(log.HasErrorContaining("cannot be merged"));
    // The merged objects now go with their new scene.
    world.Scenes().LoadScene("Startup");
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(world.FindObject("SnowRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndChangesNothing) {
    world.Scenes().LoadScene(0);
    driver.StepFrames(1, kFrame);
    LogCapture log;
    EXPECT_FALSE(world.Scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(world.Scenes().LoadScene(4));
    EXPECT_FALSE(world.Scenes().LoadScene(-1, LoadMode::Additive));
    EXPECT_EQ(world.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    // Two frames give a wrongly queued load the chance to show itself before the scene list is
    // compared.
    driver.StepFrames(2, kFrame);
    EXPECT_TRUE(log.HasError("Scene 'Nowhere' is not in the build list"));
    EXPECT_TRUE(log.HasError("Scene 4 is not in the build list (4 scenes)"));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Startup"}));
    EXPECT_NE(world.FindObject("StartupRoot"), nullptr);
}

}  // namespace
}  // namespace fc::test
