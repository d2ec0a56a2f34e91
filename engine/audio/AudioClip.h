#pragma once
// A decoded sound: interleaved signed 16-bit PCM frames, mono or stereo, at
// its own sample rate. Clips are content: loaded once and shared by every
// source that plays them (std::shared_ptr<const AudioClip>).
//
// Files: RIFF/WAVE (PCM, 8 or 16 bit, mono or stereo) and Ogg Vorbis (mono or
// stereo), told apart by their first bytes, not by the file name, of at most
// kMaxFileBytes.
//
// A clip made OnFirstUse holds only its file's name until its sound is first
// asked for (any accessor but Name): then the file is read and decoded, once,
// whichever thread asks first; a second thread asking meanwhile waits for
// that decode. A file that cannot be read or decoded by then gives one error
// line naming it, and the clip is silent: no frames.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/DecodedPcm.h"

namespace fc {

class AudioClip {
  public:
    // Builds a clip from samples already in memory. Refuses (nullptr, `error`
    // filled) channels other than 1 or 2, a rate of 0 or less, and a sample
    // count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples, std::string& error);
    // Decodes a WAV or OGG file image. `name` becomes the clip's name.
    static std::shared_ptr<AudioClip> FromFileImage(std::string name,
                                                    std::span<const uint8_t> bytes,
                                                    std::string& error);
    // Reads and decodes a file; the clip is named after the file without folder
    // and extension ("sounds/shot.wav" -> "shot").
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
    // Load that writes the reason as one error line and returns nullptr on failure.
    static std::shared_ptr<AudioClip> LoadOrLog(const std::string& path);
    // A clip of the file at `path`, read and decoded on first use (see
    // above); named as Load names it. Only checks now that the file is
    // there: nullptr (`error` filled) when it is not.
    static std::shared_ptr<AudioClip> OnFirstUse(const std::string& path, std::string& error);
    // OnFirstUse that writes the reason as one error line.
    static std::shared_ptr<AudioClip> OnFirstUseOrLog(const std::string& path);

    // Reads and decodes a clip made OnFirstUse now, if no thread did yet;
    // nothing for any other clip.
    void Prepare() const;

    const std::string& Name() const { return name_; }
    int Channels() const { return Decoded().channels; }
    int SampleRate() const { return Decoded().sampleRate; }  // frames per second
    size_t FrameCount() const {
        const DecodedPcm& pcm = Decoded();
        return pcm.samples.size() / static_cast<size_t>(pcm.channels);
    }
    double LengthSeconds() const;  // FrameCount / SampleRate
    const std::vector<int16_t>& Samples() const { return Decoded().samples; }  // interleaved

    // Largest file read. [bytes]
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

  private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
    AudioClip(std::string name, std::string path);

    const DecodedPcm& Decoded() const {
        if (!path_.empty()) std::call_once(decodeOnce_, [this] { DecodeFile(); });
        return pcm_;
    }
    void DecodeFile() const;

    std::string name_;
    std::string path_;  // set for a clip decoded on first use
    mutable std::once_flag decodeOnce_;
    mutable DecodedPcm pcm_;  // written once, inside decodeOnce_ for a file clip
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace fc
