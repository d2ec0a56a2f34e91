// Decoding clips from WAV file images (generated here) and refusing damaged
// files with a reason instead of crashing; clips read on first use, from one
// thread or two at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "OggBytes.h"
#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace fc::test {
namespace {

// Decodes an image under the fixed name "clip". A refusal gives a null clip and puts the reason in
// the caller's string, which the tests print when an assertion fails.
std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    return AudioClip::FromFileImage("clip", bytes, error);
}

TEST(AudioClipTest, SixteenBitStereoKeepsSamplesAndLength) {
    WavBytes w;
    w.Header();
    w.Fmt(1, 2, 22050, 16);
    // An odd-sized chunk before the data: its pad byte must be skipped.
    w.Chunk("LIST", {1, 2, 3});
    // Samples are interleaved, so 2 x 11025 values are 11025 frames, which at 22050 Hz last 0.5 s.
    std::vector<int16_t> samples(2 * 11025);
    // Even indexes (left) climb from -32768 and odd ones (right) fall from 32766, so swapped
    // channels, swapped bytes or a shifted start would all change the result.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i % 2 == 0 ? -32768 + i : 32767 - i);
    w.Data16(samples);
    std::string error;
    auto clip = Decode(w.bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 11025u);
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);
    EXPECT_EQ(clip->Samples(), samples);
}

TEST(AudioClipTest, EightBitMonoIsWidenedAroundTheMidpoint) {
    WavBytes w;
    w.Header();
    w.Fmt(1, 1, 8000, 8);
    w.Chunk("data", {0, 128, 255});
    std::string error;
    auto clip = Decode(w.bytes, error);
    ASSERT_TRUE(clip) << error;
    // Each byte b becomes (b - 128) x 256: 0 gives -32768, 128 gives 0 and 255 gives 127 x 256 =
    // 32512, so the loudest positive value stays short of 32767.
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{-32768, 0, 32512}));
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 3.0 / 8000.0);
}

TEST(AudioClipTest, ExtensibleHeaderWithPcmSubformatIsAccepted) {
    WavBytes w;
    w.Header();
    // Written field by field because Fmt() can only produce the plain 16-byte body.
    w.Tag("fmt ");
    w.U32(40);
    w.U16(0xFFFE);
    w.U16(1);
    w.U32(44100);
    w.U32(88200);
    w.U16(2);
    w.U16(16);
    w.U16(22);  // extension size
    w.U16(16);  // valid bits
    w.U32(4);   // channel mask
    w.U16(1);   // sub-format: PCM
    // The rest of the 16-byte sub-format. It brings the body to 16 + 2 + 2 + 4 + 2 + 14 = 40
    // bytes, the size declared above; any other count would put the data chunk where a reader does
    // not look for it.
    for (int i = 0; i < 14; ++i) w.bytes.push_back(0);
    w.Data16({5, 6, 7});
    std::string error;
    auto clip = Decode(w.bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->FrameCount(), 3u);
}

TEST(AudioClipTest, OggVorbisDecodesToItsStreamLength) {
    std::string error;
    // 10 blocks of 256 give 9 x 128 = 1152 samples; the last page ends the stream
    // inside the last block, at 1100.
    auto clip = Decode(SilentVorbis(8000, 10, 1100), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->FrameCount(), 1100u);
    // 1100 frames / 8000 Hz = 0.1375 s; the 52 samples decoded past the end of the stream must not
    // count.
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.1375);
    for (int16_t s : clip->Samples()) ASSERT_EQ(s, 0);
}

struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the error text
};

// Works on its own copy, so one image can serve as both the good and the cut file. n must not
// exceed the size, because the unsigned subtraction would wrap.
std::vector<uint8_t> WithoutLast(std::vector<uint8_t> b, size_t n) {
    b.resize(b.size() - n);
    return b;
}

// The data is 12 bytes whatever the format says. That is a whole number of frames for each format
// used below (3 of 4 bytes, 4 of 3 bytes, 2 of 6 bytes), so only the format itself can be the
// reason for a refusal.
std::vector<uint8_t> WavWith(uint32_t tag, uint32_t channels, uint32_t bits) {
    WavBytes w;
    w.Header();
    w.Fmt(tag, channels, 44100, bits);
    w.Data16({1, 2, 3, 4, 5, 6});
    return w.bytes;
}

// Leaves out either chunk while the rest of the file stays well formed, so the error must name the
// chunk that is absent.
std::vector<uint8_t> WavMissing(bool fmt, bool data) {
    WavBytes w;
    w.Header();
    if (fmt) w.Fmt(1, 1, 44100, 16);
    if (data) w.Data16({1, 2});
    return w.bytes;
}

std::vector<uint8_t> WavBadBlockAlign() {
    auto b = Wav16(1, 44100, 4);
    // Skips the 12-byte RIFF header, the 8 bytes of chunk tag and size, and 12 bytes of tag,
    // channels, rate and byte rate. That is the low byte of the block align, which is 2 for 16-bit
    // mono.
    b[12 + 8 + 12] = 3;  // block align of the fmt body
    return b;
}

TEST(AudioClipTest, DamagedFilesAreRefusedWithAReason) {
    // The cut sizes are chosen to land in a certain place. 100 mono frames are 200 bytes, so
    // losing 50 leaves 150. An empty data chunk is only its 8-byte header, so losing 4 leaves the
    // tag without a size. The last Ogg page with 4 packets is 27 + 4 + 4 = 35 bytes, so losing 60
    // removes all audio and also cuts into the page before it.
    const std::vector<Damage> cases = {
        {"empty", {}, "neither a WAV nor an Ogg"},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         "neither a WAV nor an Ogg"},
        {"cut in the data", WithoutLast(Wav16(1, 44100, 100), 50),
         "truncated: the 'data' chunk needs 200 bytes, 150"},
        {"cut in a chunk header", WithoutLast(Wav16(1, 44100, 0), 4), "no data chunk"},
        {"no fmt", WavMissing(false, true), "no fmt chunk"},
        {"no data", WavMissing(true, false), "no data chunk"},
        {"float samples", WavWith(3, 1, 32), "format tag 3 is not supported"},
        {"24-bit", WavWith(1, 1, 24), "24-bit samples are not supported"},
        {"three channels", WavWith(1, 3, 16), "3 channels are not supported"},
        {"bad block align", WavBadBlockAlign(), "block align 3 does not match"},
        {"broken ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 9, 9}, "could not be decoded"},
        {"ogg cut short", WithoutLast(SilentVorbis(8000, 4, 300), 60), "holds no audio"},
        {"three-channel ogg", SilentVorbis(8000, 4, 300, 3), "3 channels are not supported"},
    };
    for (const Damage& c : cases) {
        std::string error;
        EXPECT_EQ(Decode(c.bytes, error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipTest, LoadNamesTheClipAfterTheFileAndLogsFailures) {
    Log::SetEcho(false);
    TempFolder dir;
    std::string good = dir.File("fc_audio_shot.wav");
    std::string bad = dir.File("fc_audio_broken.wav");
    auto image = Wav16(1, 44100, 441);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
    auto cut = WithoutLast(image, 100);
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<long>(cut.size()));

    LogCapture log;
    auto clip = AudioClip::LoadOrLog(good);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "fc_audio_shot");
    // 441 frames / 44100 Hz = 0.01 s.
    EXPECT_NEAR(clip->LengthSeconds(), 0.01, 1e-9);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(AudioClip::LoadOrLog(bad), nullptr);
    EXPECT_EQ(AudioClip::LoadOrLog(dir.File("fc_audio_missing.wav")), nullptr);
    // One line for each of the two failures; the successful load above added none.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.HasErrorContaining("fc_audio_broken.wav' not loaded: truncated"));
    EXPECT_TRUE(log.HasErrorContaining("fc_audio_missing.wav' not loaded: cannot open the file"));
}

TEST(AudioClipTest, SamplesThatAreNotWholeFramesAreRefused) {
    std::string error;
    // Three samples on two channels would be one and a half frames.
    EXPECT_EQ(AudioClip::FromSamples("x", 2, 44100, {1, 2, 3}, error), nullptr);
    EXPECT_EQ(error, "the sample count is not a whole number of frames");
    // A rate of 0 and a count of 6 channels are refused too; only the null result is checked for
    // them.
    EXPECT_EQ(AudioClip::FromSamples("x", 1, 0, {1}, error), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("x", 6, 44100, {1}, error), nullptr);
}

// Replaces whatever the file held before. The stream closes before the function returns, so a
// later read sees exactly these bytes.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// A clip read on first use plays what Load would give it, reads its file
// only then (the file changed in between is what it plays), and one whose
// file went bad meanwhile is silent after one line naming it.
TEST(AudioClipTest, ClipReadOnFirstUseDecodesOnlyWhenItsSoundIsAskedFor) {
    // One way the file can change between creating the clip and using it. Empty atUse bytes mean
    // that the file is deleted, and 0 frames mean that decoding is expected to fail.
    struct Case {
        const char* what;
        std::vector<uint8_t> atUse;  // the file's bytes when the sound is first asked for
        size_t frames;
        const char* error;  // the one line logged, or "" for none
    };
    const std::vector<uint8_t> shot = Wav16(1, 44100, 441);
    // The longer rewrite also changes the channel count and the rate, so a header remembered from
    // the first file would be noticed. The 64 bytes of value 7 match neither file signature.
    const Case cases[] = {
        {"unchanged", shot, 441, ""},
        {"rewritten longer", Wav16(2, 22050, 2205), 2205, ""},
        {"cut short", WithoutLast(shot, 100), 0, "fc_lazy.wav' not loaded: truncated"},
        {"not a sound", std::vector<uint8_t>(64, 7), 0, "fc_lazy.wav' not loaded: neither"},
        {"removed", {}, 0, "fc_lazy.wav' not loaded: cannot open the file"},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.File("fc_lazy.wav");
        WriteFile(path, shot);
        // Created anew for each row, so the log counts below concern that row alone.
        LogCapture log;
        std::string error;
        // The file is still good here in every row, so creation must succeed even where decoding
        // fails later.
        auto clip = AudioClip::OnFirstUse(path, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Name(), "fc_lazy");
        if (c.atUse.empty()) {
            std::filesystem::remove(path);
        } else {
            WriteFile(path, c.atUse);
        }
        // The first question about the sound, and so the moment the file is decoded. Asking before
        // the rewrite above would make the clip play the old bytes.
        EXPECT_EQ(clip->FrameCount(), c.frames);
        // Holds for a failed clip as well: 0 frames need 0 samples, whatever channel count it
        // reports.
        EXPECT_EQ(clip->Samples().size(), c.frames * static_cast<size_t>(clip->Channels()));
        if (c.frames == 0) {
            EXPECT_EQ(clip->LengthSeconds(), 0.0);
        }
        clip->Prepare();  // decoded already: nothing more is read or logged
        if (*c.error == '\0') {
            EXPECT_TRUE(log.Entries().empty());
        } else {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_TRUE(log.HasErrorContaining(c.error));
        }
    }
    Log::SetEcho(true);
}

TEST(AudioClipTest, ClipReadOnFirstUseRefusesAMissingFileAtOnce) {
    Log::SetEcho(false);
    TempFolder dir;
    LogCapture log;
    std::string error;
    EXPECT_EQ(AudioClip::OnFirstUse(dir.File("fc_none.wav"), error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
    // A path that exists is not enough: a folder must be refused at creation, not at first use.
    EXPECT_EQ(AudioClip::OnFirstUse(dir.Path().string(), error), nullptr) << "a folder is no sound";
    // OnFirstUse hands the reason back through its string, while this variant writes it to the
    // log.
    EXPECT_EQ(AudioClip::OnFirstUseOrLog(dir.File("fc_none.wav")), nullptr);
    EXPECT_TRUE(log.HasErrorContaining("fc_none.wav' not loaded: cannot open the file"));
    Log::SetEcho(true);
}

// A worker preparing clips while the game asks for the same ones: each file
// is decoded once, both see the same samples, and a bad one logs one line.
TEST(AudioClipTest, TwoThreadsAskingAtOnceDecodeEachClipOnce) {
    Log::SetEcho(false);
    TempFolder dir;
    std::vector<AudioClipRef> clips;
    std::string error;
    for (int i = 0; i < 8; ++i) {
        const std::string path = dir.File("fc_pair" + std::to_string(i) + ".wav");
        // Clip 5 gets 40 bytes that are no sound file, yet creating it succeeds because nothing is
        // decoded here. The others differ in length by one frame each, so a mix-up between clips
        // would show in FrameCount.
        WriteFile(path, i == 5 ? std::vector<uint8_t>(40, 1) : Wav16(1, 8000, 800 + i));
        clips.push_back(AudioClip::OnFirstUse(path, error));
        ASSERT_TRUE(clips.back()) << error;
    }
    LogCapture log;
    // Keeps addresses instead of copies, so a second decode that replaced the samples could be
    // noticed. Only the main thread writes to it.
    std::vector<const std::vector<int16_t>*> seen(clips.size());
    // The worker borrows the list by reference, so the list must not change or go away before the
    // join.
    std::thread worker([&clips] {
        for (const AudioClipRef& clip : clips) clip->Prepare();
    });
    // Runs from 7 down to 0 while the worker goes up, so the two threads meet on the same clips.
    // The test comes before the decrement, which lets an unsigned index stop after 0.
    for (size_t i = clips.size(); i-- > 0;) seen[i] = &clips[i]->Samples();
    worker.join();
    for (size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        // The address taken during the race must still be that of the clip's samples.
        EXPECT_EQ(seen[i], &clips[i]->Samples());
        EXPECT_EQ(clips[i]->FrameCount(), i == 5 ? 0u : 800u + i);
    }
    // Both threads asked for broken clip 5, but its failure is logged once.
    EXPECT_EQ(log.Entries().size(), 1u);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace fc::test
