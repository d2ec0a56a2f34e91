#pragma once
// A sound emitter on a scene object. Plays one main clip (music is a main
// clip with loop set) plus any number of one-shots that overlap it, all at
// the object's position when positional.
//
// Designer fields (read by the AudioSystem every frame, so changes apply to
// sounds already playing):
//   clip          main clip for Play(); may be empty (Play() then only stops)
//   volume        0..1, default 1; values outside are clamped
//   mute          default false: plays on at gain 0 (position keeps moving)
//   loop          default false: the main clip repeats until Stop()
//   pitch         playback rate, default 1 [Limit: 0.05..4, clamped]
//   spatialBlend  0 = flat (no position, no attenuation), 1 = fully positional;
//                 default 0 [Limit: 0..1, clamped]
//   minDistance   metres within which a positional sound plays at full volume,
//                 default 1 [Limit: > 0]
//   maxDistance   metres beyond which it gets no quieter, default 500
//                 [Limit: >= minDistance]
//   playOnEnable  default false: Play() each time the component is enabled
//
// Distance attenuation (inverse distance, clamped):
//   attenuation = minDistance / clamp(distance, minDistance, maxDistance)
//   gain        = volume * (1 - spatialBlend + spatialBlend * attenuation)
//                 (* volumeScale for a one-shot; 0 when muted; at most 1)
// so a sound at 2 x minDistance plays at half volume, and beyond maxDistance
// stays at minDistance / maxDistance (it does not fall silent).
//
// Needs an AudioSystem in the World; without one, plays are refused with one
// error line per source.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace fc {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool playOnEnable = false;

    // Plays `clip` from its start, replacing the main clip if one is playing
    // (one-shots go on). With no clip it just stops the main clip.
    void Play();
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // Plays `oneShot` once at volume x volumeScale without touching the main
    // clip. [volumeScale: >= 0]
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    // True while the main clip or a one-shot of this source is playing.
    bool IsPlaying() const;

    // The gain this source gives a sound right now (see the formula above).
    float EffectiveGain(float volumeScale = 1.0f) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* System();
    bool reportedNoSystem_ = false;
};

}  // namespace fc
