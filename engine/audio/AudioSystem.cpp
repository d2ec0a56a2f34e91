/*
 * Runs a fixed pool of voices and mirrors each one, by index, to an audio device when there is
 * one. Play() fills a voice and adds a record entry; the pass after late update then advances each
 * voice's own clock, ends those that are finished or have lost their owner, and sends the rest to
 * the device with current gain, pitch and position. The device is not asked when a sound ends, so
 * timing is the same without one. Sources and listeners are held by handle and resolved on each
 * use, since either can be destroyed while listed here.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AlDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc {

namespace {

constexpr size_t kMaxVoices = 255;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;
// Floor for minDistance, so DistanceAttenuation() does not divide by zero.
constexpr float kSmallestDistance = 1e-3f;

// NaN counts as 0 so a broken field silences a sound instead of blasting it.
float Clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

float ClampPitch(float p) {
    if (!(p > kMinPitch)) return kMinPitch;
    return p > kMaxPitch ? kMaxPitch : p;
}

AudioSettings Sanitised(AudioSettings s) {
    s.maxVoices = std::clamp<size_t>(s.maxVoices, 1, kMaxVoices);
    s.maxPlayRecords = std::max<size_t>(s.maxPlayRecords, 1);
    s.loopbackRate = std::clamp(s.loopbackRate, 8000, 192000);
    return s;
}

}  // namespace

AudioSystem::AudioSystem(World& world, AudioSettings settings)
    : world_(world), settings_(Sanitised(std::move(settings))) {
    // The record never grows past its cap, so plays in steady frames allocate nothing.
    records_.reserve(settings_.maxPlayRecords);
    size_t voiceCount = settings_.maxVoices;
    if (settings_.output != AudioOutput::Silent) {
        std::string error;
        device_ = AlDevice::Open(settings_, error);
        if (device_) {
            output_ = settings_.output;
            // Pool and device share voice indexes, so the pool may not be larger than what the
            // device offers.
            voiceCount = std::min(voiceCount, device_->VoiceCount());
        } else {
            Log::Line("Audio: " + error + "; the game runs silent");
        }
    }
    voices_.resize(voiceCount);
    // Listeners enabled before this system existed could not register themselves.
    std::vector<AudioListener*> existing;
    world_.FindAll(existing);
    for (AudioListener* l : existing) listeners_.emplace_back(*l);
}

AudioSystem::~AudioSystem() = default;

// Raising hi to at least lo keeps the range valid when the two fields are set the wrong way round.
// With min 1 and max 500, a distance of 2 gives 1 / 2 = 0.5 and 1000 gives 1 / 500 = 0.002.
float AudioSystem::DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    float lo = minDistance > kSmallestDistance ? minDistance : kSmallestDistance;
    float hi = maxDistance > lo ? maxDistance : lo;
    float d = distance > lo ? distance : lo;  // also takes NaN to lo
    d = d < hi ? d : hi;
    return lo / d;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!device_) return;
    if (paused) {
        device_->PauseAll();
    } else {
        device_->ResumeAll();
    }
}

size_t AudioSystem::ActiveVoiceCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

bool AudioSystem::RenderMix(std::vector<float>& out, int frames) {
    return device_ && device_->Render(out, frames);
}

// The main clip is stopped before the clip check, so an empty clip still silences the old one, and
// before the search, so the freed voice can be reused. Empty and dropped plays leave no record
// entry.
void AudioSystem::Play(AudioSource& source, const AudioClipRef& clip, bool oneShot, float volumeScale) {
    if (!oneShot) StopMain(source);
    if (!clip) return;
    int index = FindFreeVoice();
    if (index < 0) {
        if (!reportedFull_) {
            Log::Error("Audio: all " + std::to_string(voices_.size()) + " voices are busy; '" + clip->Name() +
                       "' on '" + source.GetObject().name + "' is dropped");
        }
        reportedFull_ = true;
        return;
    }
    reportedFull_ = false;
    Voice& v = voices_[static_cast<size_t>(index)];
    v.owner = source;
    v.clip = clip;
    v.volumeScale = volumeScale > 0.0f ? volumeScale : 0.0f;
    v.position = 0.0;
    v.serial = nextSerial_++;
    v.active = true;
    v.oneShot = oneShot;
    v.fresh = true;
    if (device_) {
        ApplyVoice(static_cast<size_t>(index), source);
        device_->StartVoice(static_cast<size_t>(index), clip, !oneShot && source.loop, paused_);
    }
    Record(source, *clip, oneShot, GainOf(source, v.volumeScale));
}

// Returns a free slot or takes one: among busy one-shots with serials 7, 3 and 9, the one with 3
// is ended and its index returned. Main clips are never taken, so -1 means that every voice holds
// one.
int AudioSystem::FindFreeVoice() {
    int oldestOneShot = -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (!v.active) return static_cast<int>(i);
        if (v.oneShot && (oldestOneShot < 0 || v.serial < voices_[static_cast<size_t>(oldestOneShot)].serial)) {
            oldestOneShot = static_cast<int>(i);
        }
    }
    if (oldestOneShot >= 0) EndVoice(static_cast<size_t>(oldestOneShot));
    return oldestOneShot;
}

// Resetting the whole slot also lets go of the owner handle and the clip, and clears the flags for
// the next user.
void AudioSystem::EndVoice(size_t index) {
    if (device_) device_->StopVoice(index);
    voices_[index] = Voice{};
}

void AudioSystem::StopMain(const AudioSource& source) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (v.active && !v.oneShot && v.owner.Get() == &source) EndVoice(i);
    }
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].active && voices_[i].owner.Get() == &source) EndVoice(i);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.active && v.owner.Get() == &source; });
}

// With volume 0.8, blend 0.5 and attenuation 0.5 the result is 0.8 * (0.5 + 0.25) = 0.6. A flat
// sound skips the listener lookup. A volumeScale above 1 can lift a quiet source, but the final
// clamp holds the gain at 1.
float AudioSystem::GainOf(const AudioSource& source, float volumeScale) const {
    if (source.mute) return 0.0f;
    float blend = Clamp01(source.spatialBlend);
    float attenuation = 1.0f;
    if (blend > 0.0f) {
        Vec3 ear;
        Quat facing;
        ListenerPose(ear, facing);
        float distance = glm::length(source.GetTransform().Position() - ear);
        attenuation = DistanceAttenuation(distance, source.minDistance, source.maxDistance);
    }
    float scale = volumeScale > 0.0f ? volumeScale : 0.0f;
    return Clamp01(Clamp01(source.volume) * scale * (1.0f - blend + blend * attenuation));
}

// Removing first prevents duplicates and puts a re-enabled listener at the back, so an earlier
// enabled one keeps precedence.
void AudioSystem::AddListener(AudioListener& listener) {
    RemoveListener(listener);
    listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
    std::erase_if(listeners_, [&](const Handle<AudioListener>& h) {
        AudioListener* l = h.Get();
        return l == nullptr || l == &listener;
    });
}

AudioListener* AudioSystem::CurrentListener() const {
    for (const auto& h : listeners_) {
        AudioListener* l = h.Get();
        if (l != nullptr && l->IsActiveAndEnabled()) return l;
    }
    return nullptr;
}

void AudioSystem::ListenerPose(Vec3& position, Quat& rotation) const {
    if (AudioListener* l = CurrentListener()) {
        position = l->GetTransform().Position();
        rotation = l->GetTransform().Rotation();
        return;
    }
    position = Vec3(0.0f);
    rotation = IdentityRotation();
}

// Returns false when the sound is over. For a 2 s clip at 1.95, a step of 0.1 at pitch 1 reaches
// 2.05: a loop wraps to 0.05, anything else ends. Loop and pitch are read live, so clearing loop
// lets the current pass run out.
bool AudioSystem::AdvanceVoice(Voice& voice, const AudioSource& owner, double seconds) {
    double length = voice.clip->LengthSeconds();
    // An empty clip ends at once, even when looping; fmod by zero would give NaN.
    if (length <= 0.0) return false;
    voice.position += seconds * static_cast<double>(ClampPitch(owner.pitch));
    if (!voice.oneShot && owner.loop) {
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    return voice.position < length;
}

void AudioSystem::ApplyVoice(size_t index, const AudioSource& owner) {
    const Voice& v = voices_[index];
    bool positional = owner.spatialBlend > 0.0f;
    device_->UpdateVoice(index, GainOf(owner, v.volumeScale), ClampPitch(owner.pitch), !v.oneShot && owner.loop,
                         positional, owner.GetTransform().Position());
}

void AudioSystem::OnAfterLateUpdate() {
    // A zero step keeps paused voices in place while owner checks and field changes still take
    // effect.
    double step = paused_ ? 0.0 : static_cast<double>(world_.GetTime().unscaledFrameTime);
    if (device_) {
        Vec3 ear;
        Quat facing;
        ListenerPose(ear, facing);
        device_->SetListener(ear, facing);
    }
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.active) continue;
        const AudioSource* owner = v.owner.Get();
        if (owner == nullptr || !owner->IsActiveAndEnabled()) {
            EndVoice(i);
            continue;
        }
        if (v.fresh) {
            v.fresh = false;  // its first frame of time is the next one
        } else if (!AdvanceVoice(v, *owner, step)) {
            EndVoice(i);
            continue;
        }
        if (device_) ApplyVoice(i, *owner);
    }
}

void AudioSystem::Record(AudioSource& source, const AudioClip& clip, bool oneShot, float gain) {
    // The + 1 in the erase count matters at a cap of 1: 1 / 2 alone is 0 and nothing would be
    // dropped.
    if (records_.size() >= settings_.maxPlayRecords) {
        // Dropping the older half at once keeps the cost per play constant.
        records_.erase(records_.begin(), records_.begin() + static_cast<long>(records_.size() / 2 + 1));
    }
    PlayRecord r;
    r.clipName = clip.Name();
    r.source = source;
    r.objectName = source.GetObject().name;
    r.volume = gain;
    r.startTime = world_.GetTime().gameTime;
    r.oneShot = oneShot;
    r.loop = !oneShot && source.loop;
    records_.push_back(std::move(r));
}

}  // namespace fc
