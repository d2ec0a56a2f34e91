#pragma once
// A small gameplay world built in code: a mission controller, a silent
// sound controller with one clip per sound type, and helpers to add levels,
// cover points and wave managers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/air/AircraftCR.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/mission/CoverPoint.h"
#include "game/mission/GameController.h"
#include "game/mission/Kestrion_WavesPoint.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"
#include "game/player/InputControl.h"
#include "game/ui/UIController.h"

namespace fc::test {

inline AudioClipRef ToneClip(const std::string& name, float seconds = 0.5f) {
    std::string error;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 8000.0f), 0);
    return AudioClip::FromSamples(name, 1, 8000, std::move(samples), error);
}

class MissionFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    MissionFixture() {
        Log::SetEcho(false);
        Kestrion_SoundController::ResetForNewRun();
        AudioSettings silent;
        silent.output = AudioOutput::Silent;
        audio = &world.AddSystem<AudioSystem>(world, silent);
    }

    // The persistent sound controller with a clip for every sound type.
    Kestrion_SoundController& AddSoundController() {
        GameObject& o = world.CreateObject("SoundController");
        AudioSource& music = o.AddComponent<AudioSource>();
        AudioSource& effects = o.AddComponent<AudioSource>();
        Kestrion_SoundController& sc = o.AddComponent<Kestrion_SoundController>();
        sc.musicSource = music;
        sc.soundSource = effects;
        for (int t = 0; t < kSoundTypeCount; ++t) {
            sc.audios.push_back({"", static_cast<SoundType>(t), ToneClip("sound" + std::to_string(t))});
        }
        return sc;
    }

    // Names of the clips the effects and music sources started, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const PlayRecord& r : audio->PlayLog()) names.push_back(r.clipName);
        return names;
    }

    World world;
    HeadlessDriver driver{world};
    AudioSystem* audio = nullptr;
};

}  // namespace fc::test
