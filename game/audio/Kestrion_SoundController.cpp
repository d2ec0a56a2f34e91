/*
 * Looks up clips by sound type, plays them through one music source and one effects source, and
 * keeps the two volume levels in step with the stored preferences. GetSoundList has to run before
 * SetSoundVolume, which passes the level on to the sources collected there. OnStart decides which
 * controller persists, then loads both levels through the setters.
 */
#include "game/audio/Kestrion_SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/mission/GameVocabulary.h"

namespace fc {

AudioClipRef Kestrion_SoundController::GetClip(SoundType type) const {
    for (const Audios& a : audios) {
        // Entries without a clip are passed over, so a later entry of the same type can still
        // supply one.
        if (a.type == type && a.clip) return a.clip;
    }
    return nullptr;
}

void Kestrion_SoundController::PlayMusic(SoundType type) {
    if (AudioSource* music = musicSource.Get()) {
        music->clip = GetClip(type);
        music->Play();
    }
}

// Mutes instead of stopping. PlayMusic does not lift the mute; readyMusic does, but without
// calling Play.
void Kestrion_SoundController::StopMusic(SoundType type) {
    if (AudioSource* music = musicSource.Get()) {
        music->clip = GetClip(type);
        music->mute = true;
    }
}

void Kestrion_SoundController::readyMusic(SoundType type) {
    if (AudioSource* music = musicSource.Get()) {
        music->clip = GetClip(type);
        music->mute = false;
    }
}

void Kestrion_SoundController::PlaySound(SoundType type) {
    AudioSource* effects = soundSource.Get();
    AudioClipRef clip = GetClip(type);
    if (effects != nullptr && clip) effects->PlayOneShot(clip);
}

void Kestrion_SoundController::SetMusicVolume(float vol) {
    musicVolume = vol;
    if (AudioSource* music = musicSource.Get()) music->volume = musicVolume;
    GetWorld().Prefs().WriteFloat(prefkeys::kMusicVolume, musicVolume);
}

void Kestrion_SoundController::SetSoundVolume(float vol) {
    soundVolume = vol;
    if (AudioSource* effects = soundSource.Get()) effects->volume = soundVolume;
    // The level is written on each call, so OnStart also stores the default when no value existed.
    GetWorld().Prefs().WriteFloat(prefkeys::kSoundVolume, soundVolume);
    for (const Handle<AudioSource>& h : soundsList) {
        if (AudioSource* s = h.Get()) s->volume = soundVolume;
    }
}

void Kestrion_SoundController::GetSoundList() {
    soundsList.clear();
    std::vector<AudioSource*> found;
    GetWorld().FindAll(found);
    AudioSource* music = musicSource.Get();
    for (AudioSource* s : found) {
        // Leaving out the music source keeps SetSoundVolume from overwriting the music level.
        if (s != music) soundsList.emplace_back(s);
    }
}

void Kestrion_SoundController::OnStart() {
    // isCreated is shared by all controllers, so the first to start persists and becomes the
    // instance.
    if (isCreated) {
        GetWorld().Destroy(GetObject());
    } else {
        isCreated = true;
        instance.Set(this);
        GetWorld().KeepAcrossLoads(GetObject());
    }
    const PreferencesStore& prefs = GetWorld().Prefs();
    SetMusicVolume(prefs.ReadFloat(prefkeys::kMusicVolume, prefkeys::kDefaultVolume));
    SetSoundVolume(prefs.ReadFloat(prefkeys::kSoundVolume, prefkeys::kDefaultVolume));
}

}  // namespace fc
