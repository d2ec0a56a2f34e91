#include "engine/audio/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>

namespace fc {

namespace {

// OpenAL Soft reads ALSOFT_DRIVERS once, at its first call. Setting it later
// changes nothing, so only the first output opened in a process decides.
bool gAlCalled = false;

void BeforeFirstAlCall(bool loopback) {
    if (gAlCalled) return;
    gAlCalled = true;
    // A loopback device needs no driver; naming the null one keeps OpenAL
    // from probing sound servers (slow, noisy, or starting one) when headless.
    if (loopback) setenv("ALSOFT_DRIVERS", "null", 1);
}

ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// Game axes have +Z forward; OpenAL looks down -Z with +X right, so only Z flips.
Vec3 ToAl(Vec3 v) { return {v.x, v.y, -v.z}; }

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }

}  // namespace

std::unique_ptr<AlDevice> AlDevice::Open(const AudioSettings& settings, std::string& error) {
    std::unique_ptr<AlDevice> device(new AlDevice());
    if (!device->Init(settings, error)) return nullptr;
    return device;
}

bool AlDevice::Init(const AudioSettings& settings, std::string& error) {
    loopback_ = settings.output == AudioOutput::Loopback;
    BeforeFirstAlCall(loopback_);
    std::vector<int> attributes;
    if (loopback_) {
        if (!OpenLoopback(settings.loopbackRate, attributes, error)) return false;
    } else {
        device_ = alcOpenDevice(settings.deviceName.empty() ? nullptr : settings.deviceName.c_str());
    }
    if (device_ == nullptr) {
        error = settings.deviceName.empty() ? "no sound device could be opened"
                                            : "the sound device '" + settings.deviceName + "' could not be opened";
        return false;
    }
    if (!CreateContext(attributes, error)) return false;
    CreateVoices(settings.maxVoices);
    if (sources_.empty()) {
        error = "the sound device gave no voices";
        return false;
    }
    return true;
}

bool AlDevice::OpenLoopback(int rate, std::vector<int>& attributes, std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "the OpenAL library has no loopback device";
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    device_ = open != nullptr ? open(nullptr) : nullptr;
    // Stereo floats at a fixed rate, and plain panning (no head model) so
    // mixed levels follow the gains handed in.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE};
    return true;
}

bool AlDevice::CreateContext(std::vector<int>& attributes, std::string& error) {
    attributes.push_back(0);
    context_ = alcCreateContext(Dev(device_), attributes.data());
    if (context_ == nullptr || alcMakeContextCurrent(Ctx(context_)) != ALC_TRUE) {
        error = "the sound device gave no mixing context";
        return false;
    }
    const ALCchar* name = alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER);
    name_ = name != nullptr ? name : "";
    alDistanceModel(AL_NONE);
    return true;
}

void AlDevice::CreateVoices(size_t count) {
    alGetError();
    for (size_t i = 0; i < count; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device allows fewer; use what it gave
        sources_.push_back(source);
    }
}

AlDevice::~AlDevice() {
    if (context_ != nullptr) {
        MakeCurrent();
        for (ALuint s : sources_) alSourceStop(s);
        if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.second);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context_));
    }
    if (device_ != nullptr) alcCloseDevice(Dev(device_));
}

void AlDevice::MakeCurrent() const {
    // Each World may own an output; OpenAL has one current context per process.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(Ctx(context_));
}

unsigned AlDevice::BufferFor(const AudioClipRef& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end()) return found->second.second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->Samples();
    alBufferData(buffer, FormatOf(*clip), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->SampleRate());
    buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
    return buffer;
}

void AlDevice::StartVoice(size_t voice, const AudioClipRef& clip, bool loop, bool paused) {
    MakeCurrent();
    ALuint source = sources_[voice];
    // Rewind stops the source and puts it back to its initial state, so a
    // voice started while the output is paused begins when it resumes.
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (!paused) alSourcePlay(source);
}

void AlDevice::StopVoice(size_t voice) {
    MakeCurrent();
    alSourceStop(sources_[voice]);
}

void AlDevice::UpdateVoice(size_t voice, float gain, float pitch, bool loop, bool positional, Vec3 position) {
    MakeCurrent();
    ALuint source = sources_[voice];
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // A flat sound sits on the listener; a positional one only takes its direction from here.
    alSourcei(source, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
    Vec3 p = positional ? ToAl(position) : Vec3(0.0f);
    alSource3f(source, AL_POSITION, p.x, p.y, p.z);
}

void AlDevice::SetListener(Vec3 position, Quat rotation) {
    MakeCurrent();
    Vec3 p = ToAl(position);
    Vec3 at = ToAl(rotation * kForward);
    Vec3 up = ToAl(rotation * kUp);
    ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AlDevice::PauseAll() {
    MakeCurrent();
    for (ALuint s : sources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(s);
    }
}

void AlDevice::ResumeAll() {
    MakeCurrent();
    for (ALuint s : sources_) {
        ALint state = 0;
        ALint buffer = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        alGetSourcei(s, AL_BUFFER, &buffer);
        // Stopped sources have finished or were stopped: playing them would restart them.
        if (buffer != 0 && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(s);
    }
}

bool AlDevice::Render(std::vector<float>& out, int frames) {
    if (!loopback_ || renderSamples_ == nullptr || frames <= 0) return false;
    MakeCurrent();
    out.resize(static_cast<size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), out.data(), frames);
    return true;
}

}  // namespace fc
