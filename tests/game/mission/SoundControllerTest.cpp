// The sound controller: clip lookup by type, the stored levels, and a
// second controller arriving with a scene load.
#include "MissionFixture.h"
#include "engine/prefs/PreferencesStore.h"

namespace fc::test {
namespace {

using SoundControllerTest = MissionFixture;

// Exercises the fixture's sound controller through its clip lookup, its volume levels and its
// handling of a second copy. Results are read from the play log, the sources and the stored
// preferences, with a frame stepped first so that the controller has started. The first controller
// survives scene loads and stays the instance; a later one applies the stored levels and then
// goes.
TEST_F(SoundControllerTest, ClipLookupTakesTheFirstEntryWithAClip) {
    Kestrion_SoundController& sc = AddSoundController();
    sc.audios.clear();
    AudioClipRef first = ToneClip("first");
    AudioClipRef second = ToneClip("second");
    // An entry of the right type but without a clip must be passed over, not end the search.
    sc.audios.push_back({"empty", SoundType::Jump, nullptr});
    sc.audios.push_back({"a", SoundType::Jump, first});
    sc.audios.push_back({"b", SoundType::Jump, second});
    sc.audios.push_back({"other", SoundType::Next, second});
    EXPECT_EQ(sc.GetClip(SoundType::Jump), first);
    EXPECT_EQ(sc.GetClip(SoundType::Cover), nullptr) << "no fallback to another type";
    driver.StepFrames(1, kFrame);
    sc.PlaySound(SoundType::Jump);
    sc.PlaySound(SoundType::Cover);  // nothing to play
    // The list was cleared above, so this type has no clip either.
    sc.PlayMusic(SoundType::MainMenu);
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(Played(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(sc.musicSource->clip, nullptr) << "music without a clip is silent";
}

TEST_F(SoundControllerTest, LevelsStartAtOneHalfAndAreWrittenBack) {
    Kestrion_SoundController& sc = AddSoundController();
    EXPECT_FALSE(world.Prefs().HasKey("MusicVolume"));
    driver.StepFrames(1, kFrame);
    // The fallback of -1 is no real level, so reading 0.5 shows that the key was written during
    // the frame.
    EXPECT_FLOAT_EQ(world.Prefs().ReadFloat("MusicVolume", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(world.Prefs().ReadFloat("SoundVolume", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(sc.musicSource->volume, 0.5f);
    // Source and preference are checked with no frame between, so both must change inside the
    // call.
    sc.SetSoundVolume(0.2f);
    EXPECT_FLOAT_EQ(sc.soundSource->volume, 0.2f);
    EXPECT_FLOAT_EQ(world.Prefs().ReadFloat("SoundVolume", -1.0f), 0.2f);
}

TEST_F(SoundControllerTest, DuplicateRemovesItselfAndAppliesStoredLevels) {
    world.Prefs().WriteFloat("SoundVolume", 0.3f);
    world.Scenes().SetBuildList({{"Menu", [this](World&) {
                                      AddSoundController();
                                      // A source outside the controller, to show that stored
                                      // levels reach the scene's other sources too.
                                      world.CreateObject("Speaker").AddComponent<AudioSource>();
                                  }}});
    world.Scenes().LoadScene(0);
    driver.StepFrames(2, kFrame);
    Kestrion_SoundController* first = Kestrion_SoundController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().Scene(), SceneManager::kKeptScene);
    EXPECT_EQ(first->soundsList.size(), 2u) << "the effects source and the speaker";
    world.Scenes().LoadScene(0);  // the menu again, with its own controller
    driver.StepFrames(1, kFrame);
    std::vector<Kestrion_SoundController*> all;
    world.FindAll(all);
    ASSERT_EQ(all.size(), 2u) << "the copy lives until the end of its first frame";
    AudioSource* newSpeaker = world.FindObject("Speaker")->GetComponent<AudioSource>();
    // Moved off the stored 0.3 before the next frame, so finding 0.3 afterwards shows that the
    // level was applied during it.
    newSpeaker->volume = 1.0f;
    driver.StepFrames(1, kFrame);
    all.clear();
    world.FindAll(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first) << "the persistent one stays";
    EXPECT_FLOAT_EQ(newSpeaker->volume, 0.3f) << "the copy applied the stored effects level";
}

}  // namespace
}  // namespace fc::test
