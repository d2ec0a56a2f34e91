#pragma once
// The OpenAL adapter of the AudioSystem: one device and context, a fixed
// set of voices (AL sources) and the buffers of the clips played so far.
// Internal to engine/audio; game code never sees it.
//
// Coordinates are handed in with the game's axes (+Z forward) and turned
// into OpenAL's (-Z forward) here. Distance attenuation is computed by the
// AudioSystem and handed in as gain; OpenAL's own distance model is off, so
// a voice's position only decides its direction.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Math.h"

namespace fc {

class AlDevice {
public:
    // Opens the output; nullptr with `error` filled when there is no device.
    static std::unique_ptr<AlDevice> Open(const AudioSettings& settings, std::string& error);
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    const std::string& Name() const { return name_; }
    size_t VoiceCount() const { return sources_.size(); }

    void StartVoice(size_t voice, const AudioClipRef& clip, bool loop, bool paused);
    void StopVoice(size_t voice);
    // `position` is ignored unless `positional`.
    void UpdateVoice(size_t voice, float gain, float pitch, bool loop, bool positional, Vec3 position);
    void SetListener(Vec3 position, Quat rotation);
    void PauseAll();
    void ResumeAll();
    // Loopback only: mixes `frames` stereo float frames into `out`.
    bool Render(std::vector<float>& out, int frames);

private:
    AlDevice() = default;
    bool Init(const AudioSettings& settings, std::string& error);
    bool OpenLoopback(int rate, std::vector<int>& attributes, std::string& error);
    bool CreateContext(std::vector<int>& attributes, std::string& error);
    void CreateVoices(size_t count);
    void MakeCurrent() const;
    unsigned BufferFor(const AudioClipRef& clip);

    // OpenAL's device and context; their type names differ between OpenAL
    // versions, so this header keeps them untyped.
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    std::string name_;
    std::vector<unsigned> sources_;
    // Clips stay alive while their buffer exists, so the key cannot be reused.
    std::map<const AudioClip*, std::pair<AudioClipRef, unsigned>> buffers_;
    void* renderSamples_ = nullptr;  // the loopback render entry point
};

}  // namespace fc
