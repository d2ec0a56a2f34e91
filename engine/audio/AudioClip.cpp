#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace fc {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

double AudioClip::LengthSeconds() const {
    return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples, std::string& error) {
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels are not supported (only 1 or 2)";
        return nullptr;
    }
    if (sampleRate <= 0) {
        error = "sample rate " + std::to_string(sampleRate) + " is out of range";
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        error = "the sample count is not a whole number of frames";
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromFileImage(std::string name, std::span<const uint8_t> bytes,
                                                    std::string& error) {
    DecodedPcm pcm;
    bool ok = false;
    if (WavDecoder::Recognises(bytes)) {
        ok = WavDecoder::Decode(bytes, pcm, error);
    } else if (OggDecoder::Recognises(bytes)) {
        ok = OggDecoder::Decode(bytes, pcm, error);
    } else {
        error = "neither a WAV nor an Ogg Vorbis file";
    }
    if (!ok) return nullptr;
    return FromSamples(std::move(name), pcm.channels, pcm.sampleRate, std::move(pcm.samples), error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the file";
        return nullptr;
    }
    return FromFileImage(std::filesystem::path(path).stem().string(), bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadOrLog(const std::string& path) {
    std::string error;
    auto clip = Load(path, error);
    if (!clip) Log::Error("Audio clip '" + path + "' not loaded: " + error);
    return clip;
}

}  // namespace fc
