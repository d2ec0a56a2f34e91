#include "content/scenes/StartupScene.h"

#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/scenes/MoreGamesPanel.h"
#include "content/scenes/TestAdsPanel.h"
#include "content/ui/ScreenParts.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdServiceConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LocalCalendar.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CorvoAdsImplementation.h"
#include "game/ads/TestAds.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/menu/Kestrian_Splash.h"

namespace fc {

namespace {

using screen::kGold;
constexpr Vec4 kGround = screen::kPanelColor;

// The first day ads may run (scene data of the ad manager).
constexpr LocalDateTime kFirstAdsDay{2020, 1, 1};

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

// The shipped file, or the built-in values (test mode on) when it is
// missing or broken.
AdServiceConfig LoadAdsConfig() {
    AdServiceConfig config;
    config.gameId = kBuiltInAdsGameId;
    std::vector<std::string> errors;
    if (!LoadAdServiceConfig(AdsConfigPath(), config, errors)) {
        for (const std::string& e : errors) Log::Error(e + "; using the built-in ad settings");
    }
    return config;
}

LocalDateTime LocalNow() {
    // A clock that cannot be read gives year 1: before the first ads day.
    const std::optional<LocalCalendar> now = LocalCalendar::Now();
    return now ? LocalDateTime::From(*now) : LocalDateTime{};
}

// One object kept across loads with the manager and its adapter; the
// manager moves it into the kept scene on creation.
void BuildAdsManager(World& world) {
    const AdServiceConfig config = LoadAdsConfig();
    AdService::Of(world).SetSettings(config.settings);
    GameObject& o = world.CreateObject("AdsManager");
    CorvoAdsImplementation& adapter = o.AddComponent<CorvoAdsImplementation>();
    adapter.ANDROIDID = config.gameId;
    adapter.TEST_MODE = config.testMode;
    AdsManager& manager = o.AddComponent<AdsManager>();
    manager.years = kFirstAdsDay.year;
    manager.month = kFirstAdsDay.month;
    manager.days = kFirstAdsDay.day;
    manager.localClock = LocalNow;
    manager.platformCode = static_cast<int>(Application::Platform());
    // The developer's test panel stays over every scene, as the manager does.
    if (config.testPanel) world.KeepAcrossLoads(BuildTestAdsPanel(world).GetObject());
}

// The game's title on a dark ground, over everything but the ads.
void BuildSplash(World& world, const std::string& nextScene) {
    GameObject& root = world.CreateObject("Splash");
    root.AddComponent<Canvas>().sortOrder = kSplashCanvasSortOrder;
    root.AddComponent<Kestrian_Splash>().sceneName = nextScene;
    GameObject& ground = world.CreateObject("Ground", &root.transform);
    ground.AddComponent<RectTransform>().Stretch();
    ground.AddComponent<UiImage>().color = kGround;
    GameObject& title = world.CreateObject("Title", &root.transform);
    title.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {1600.0f, 220.0f}, {0.0f, 40.0f});
    Text& text = title.AddComponent<Text>();
    text.text = "FORWARD COVER";
    text.fontSize = 150.0f;
    text.color = kGold;
    GameObject& rule = world.CreateObject("Rule", &root.transform);
    rule.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {900.0f, 8.0f}, {0.0f, -100.0f});
    rule.AddComponent<UiImage>().color = kGold;
}

}  // namespace

std::string AdsConfigPath() {
    return std::string(FC_CONTENT_DIR) + "/data/ads.json";
}

void BuildStartupScene(World& world, const std::string& nextScene) {
    BuildSoundController(world);
    // Made by the first start-up only: later ones find it kept across loads.
    if (world.FindFirst<AdsManager>(true) == nullptr) BuildAdsManager(world);
    // The more-games feed downloads during the splash, so its pictures are
    // there when the menu's panel first shows (kept across loads: once a run).
    StartMoreGamesFeed(world);
    BuildSplash(world, nextScene);
}

}  // namespace fc
