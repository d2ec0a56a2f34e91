#pragma once
// The game's music, the shared effects source and the two volume levels.
// One controller survives scene loads for the whole run; a later copy
// removes its own object in its first frame (still applying the stored
// levels to what it collected). Components that own sources read
// soundVolume / musicVolume when they start or right before they play.
//
// Fields set in the scene: audios, musicSource, soundSource.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InstanceCache.h"
#include "game/audio/SoundType.h"

namespace fc {

class AudioSource;

class Kestrion_SoundController : public Component {
public:
    // One clip entry of the scene's list.
    struct Audios {
        std::string name;  // a label for whoever sets up the scene; no code reads it
        SoundType type = SoundType::MainMenu;
        AudioClipRef clip;  // may be empty
    };

    static Kestrion_SoundController* Instance() { return instance.Get(); }

    std::vector<Audios> audios;
    float musicVolume = 0.5f;  // 0 silent .. 1 full
    Handle<AudioSource> musicSource;
    float soundVolume = 0.5f;
    Handle<AudioSource> soundSource;
    std::vector<Handle<AudioSource>> soundsList;  // collected on creation

    // True once a controller has made itself the one that persists.
    static bool IsCreated() { return isCreated; }
    // For a fresh run of the game in tests.
    static void ResetForNewRun() { isCreated = false; }

    void PlayMusic(SoundType type);
    void StopMusic(SoundType type);
    void readyMusic(SoundType type);
    void PlaySound(SoundType type);
    AudioClipRef GetClip(SoundType type) const;
    void SetMusicVolume(float vol);
    void SetSoundVolume(float vol);
    void GetSoundList();

protected:
    void OnCreate() override { GetSoundList(); }
    void OnStart() override;

private:
    static inline InstanceCache<Kestrion_SoundController> instance;
    static inline bool isCreated = false;
};

}  // namespace fc
