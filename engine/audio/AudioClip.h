#pragma once
// A decoded sound: interleaved signed 16-bit PCM frames, mono or stereo, at
// its own sample rate. Clips are content: loaded once and shared by every
// source that plays them (std::shared_ptr<const AudioClip>).
//
// Files: RIFF/WAVE (PCM, 8 or 16 bit, mono or stereo) and Ogg Vorbis (mono or
// stereo), told apart by their first bytes, not by the file name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fc {

class AudioClip {
public:
    // Builds a clip from samples already in memory. Refuses (nullptr, `error`
    // filled) channels other than 1 or 2, a rate of 0 or less, and a sample
    // count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples, std::string& error);
    // Decodes a WAV or OGG file image. `name` becomes the clip's name.
    static std::shared_ptr<AudioClip> FromFileImage(std::string name, std::span<const uint8_t> bytes,
                                                    std::string& error);
    // Reads and decodes a file; the clip is named after the file without folder
    // and extension ("sounds/shot.wav" -> "shot").
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
    // Load that writes the reason as one error line and returns nullptr on failure.
    static std::shared_ptr<AudioClip> LoadOrLog(const std::string& path);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }     // frames per second
    size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    double LengthSeconds() const;                      // FrameCount / SampleRate
    const std::vector<int16_t>& Samples() const { return samples_; }  // interleaved

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::vector<int16_t> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace fc
