/*
 * Turns WAV or Ogg Vorbis files, or samples already in memory, into playable clips. Load reads the
 * bytes, FromFileImage picks a decoder by content, and FromSamples checks the result before a clip
 * is built. OnFirstUse instead stores just the path; the first accessor that needs the sound
 * reaches DecodeFile through Decoded, which runs Load and takes over its samples. Failures come
 * back as nullptr with a reason, except in a late decode, which can only log and stay silent.
 */
#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"

namespace fc {

namespace {

// What a clip that could not be read plays: nothing, at a rate that keeps
// its length a plain 0.
DecodedPcm Silence() {
    DecodedPcm pcm;
    // Must not be 0: FrameCount divides by the channel count, even for a clip without samples.
    pcm.channels = 1;
    pcm.sampleRate = 44100;
    return pcm;
}

// The whole file in one read of its size: a start-up reads some forty of
// them, and a byte at a time through a stream costs several times the decode.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    // With an error code passed in, file_size reports failure through it instead of throwing.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = "cannot read the file's size";
        return false;
    }
    // Checked before the resize, so an oversized file never costs its memory. A file of exactly
    // kMaxFileBytes still passes.
    if (size > AudioClip::kMaxFileBytes) {
        error = "the file is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(AudioClip::kMaxFileBytes) + " a sound may have";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// Drops only the last extension: "sounds/shot.old.wav" gives "shot.old".
std::string ClipName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)) {
    pcm_.channels = channels;
    pcm_.sampleRate = sampleRate;
    pcm_.samples = std::move(samples);
}

// The path marks the clip as not yet decoded, so it must not be empty. Silence stays in place if
// the decode fails.
AudioClip::AudioClip(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), pcm_(Silence()) {}

// Decodes a first-use clip if needed. The rate is never 0 here, as FromSamples refuses that and
// Silence sets its own: 22050 frames at 44100 give 0.5 s.
double AudioClip::LengthSeconds() const {
    return static_cast<double>(FrameCount()) / static_cast<double>(SampleRate());
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples,
                                                  std::string& error) {
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels are not supported (only 1 or 2)";
        return nullptr;
    }
    if (sampleRate <= 0) {
        error = "sample rate " + std::to_string(sampleRate) + " is out of range";
        return nullptr;
    }
    // Relies on the channel check above to avoid dividing by 0. Five stereo samples leave a
    // remainder of 1 and are refused; no samples at all pass as an empty clip.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        error = "the sample count is not a whole number of frames";
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromFileImage(std::string name,
                                                    std::span<const uint8_t> bytes,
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
    return FromSamples(std::move(name), pcm.channels, pcm.sampleRate, std::move(pcm.samples),
                       error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error)) return nullptr;
    return FromFileImage(ClipName(path), bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::OnFirstUse(const std::string& path, std::string& error) {
    std::error_code statError;
    // A folder is refused too, but the content is not looked at, so a file in another format fails
    // only at its first use.
    if (!std::filesystem::is_regular_file(path, statError)) {
        error = "cannot open the file";
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(ClipName(path), path));
}

std::shared_ptr<AudioClip> AudioClip::OnFirstUseOrLog(const std::string& path) {
    std::string error;
    auto clip = OnFirstUse(path, error);
    if (!clip) Log::Error("Audio clip '" + path + "' not loaded: " + error);
    return clip;
}

void AudioClip::Prepare() const {
    Decoded();
}

void AudioClip::DecodeFile() const {
    // Runs once, on whichever thread first needs the sound; the checks are
    // Load's, so a clip read late refuses what a clip read at once would.
    std::string error;
    std::shared_ptr<AudioClip> clip = Load(path_, error);
    if (!clip) {
        Log::Error("Audio clip '" + path_ + "' not loaded: " + error + "; it stays silent");
        // A normal return completes the call_once, so a failed file is not tried again.
        return;
    }
    // Takes the field directly, since an accessor on this clip would re-enter the call_once still
    // running. The loaded clip is a temporary that nothing else holds, so its samples can be moved
    // out.
    pcm_ = std::move(clip->pcm_);
}

std::shared_ptr<AudioClip> AudioClip::LoadOrLog(const std::string& path) {
    std::string error;
    auto clip = Load(path, error);
    if (!clip) Log::Error("Audio clip '" + path + "' not loaded: " + error);
    return clip;
}

}  // namespace fc
