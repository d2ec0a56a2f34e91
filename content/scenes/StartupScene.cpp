#include "content/scenes/StartupScene.h"

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"

namespace fc {

namespace {

// Moves on from the start-up scene once the first frames have run.
class StartupLoader : public Component {
  public:
    std::string nextScene = kMainMenuSceneName;

  protected:
    void OnStart() override { (void)StartRoutine(LoadNext()); }

  private:
    Routine LoadNext() {
        co_await WaitRealSeconds{0.2f};
        GetWorld().Scenes().LoadScene(nextScene);
    }
};

void BuildSoundController(World& world) {
    GameObject& o = world.CreateObject("SoundController");
    AudioSource& music = o.AddComponent<AudioSource>();
    music.loop = true;
    AudioSource& effects = o.AddComponent<AudioSource>();
    Kestrion_SoundController& sc = o.AddComponent<Kestrion_SoundController>();
    sc.musicSource = music;
    sc.soundSource = effects;
    sc.audios = LoadGameSounds();
}

}  // namespace

void BuildStartupScene(World& world, const std::string& nextScene) {
    BuildSoundController(world);
    // TODO(ads): the ad manager with its adapter to the local ad service, a
    // local clock and the platform code; until then no ad is requested.
    world.CreateObject("Startup").AddComponent<StartupLoader>().nextScene = nextScene;
}

}  // namespace fc
