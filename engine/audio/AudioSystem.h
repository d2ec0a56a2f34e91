#pragma once
// The World's sound service: owns the output (sound card, loopback or none),
// a fixed pool of voices shared by every AudioSource, the listener pose and
// the record of what was played.
//
// Playback is timed by the system itself in unscaled (real) seconds stepped
// by the World, so the same frames give the same record and the same end of
// every sound with or without a sound card. Once per frame, after late
// update, it moves voices to their sources' positions, applies volume,
// mute, pitch and attenuation, and ends finished sounds.
//
// No sound card: the system logs one line and runs silent; every call still
// works and is recorded.
//
// Voices: when all are busy a new sound takes the voice of the oldest
// one-shot; when none is a one-shot the new sound is dropped (one error line
// per pool exhaustion episode).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/PlayRecord.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace fc {

class AlDevice;
class AudioListener;
class AudioSource;
class World;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world, AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // What is really producing sound: Silent after a failed open.
    AudioOutput Output() const { return output_; }
    bool HasOutput() const { return device_ != nullptr; }

    // Pauses every sound (the app went to the background) or resumes them.
    // Paused sounds keep their place; sounds started while paused begin on resume.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // The newest plays, oldest first (at most AudioSettings::maxPlayRecords).
    const std::vector<PlayRecord>& PlayLog() const { return records_; }
    void ClearPlayLog() { records_.clear(); }
    size_t ActiveVoiceCount() const;

    // Loopback only: mixes the next `frames` frames as interleaved stereo
    // floats. False (and `out` untouched) for other outputs.
    bool RenderMix(std::vector<float>& out, int frames);

    // Inverse distance, clamped: min / clamp(distance, min, max).
    static float DistanceAttenuation(float distance, float minDistance, float maxDistance);

    void OnAfterLateUpdate() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        Handle<AudioSource> owner;
        AudioClipRef clip;
        float volumeScale = 1.0f;
        double position = 0.0;  // seconds into the clip
        uint64_t serial = 0;    // start order, for taking the oldest one-shot
        bool active = false;
        bool oneShot = false;
        bool fresh = false;     // started this frame: its time starts next frame
    };

    void Play(AudioSource& source, const AudioClipRef& clip, bool oneShot, float volumeScale);
    void StopMain(const AudioSource& source);
    void StopAll(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    float GainOf(const AudioSource& source, float volumeScale) const;

    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);
    AudioListener* CurrentListener() const;
    void ListenerPose(Vec3& position, Quat& rotation) const;

    int FindFreeVoice();
    void EndVoice(size_t index);
    bool AdvanceVoice(Voice& voice, const AudioSource& owner, double seconds);
    void ApplyVoice(size_t index, const AudioSource& owner);
    void Record(AudioSource& source, const AudioClip& clip, bool oneShot, float gain);

    World& world_;
    AudioSettings settings_;
    AudioOutput output_ = AudioOutput::Silent;
    std::unique_ptr<AlDevice> device_;
    std::vector<Voice> voices_;
    std::vector<Handle<AudioListener>> listeners_;
    std::vector<PlayRecord> records_;
    uint64_t nextSerial_ = 1;
    bool paused_ = false;
    bool reportedFull_ = false;
};

}  // namespace fc
