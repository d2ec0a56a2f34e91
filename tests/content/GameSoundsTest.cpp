// The generated sound files: one decodable clip per sound type in the
// format the game ships, music that loops without a click, effects that are
// short and audible, and a total size that stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/audio/GameSounds.h"
#include "engine/core/Log.h"

namespace fc::test {
namespace {

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

void ExpectShippable(const AudioClip& clip, const std::string& what) {
    EXPECT_EQ(clip.Channels(), 1) << what;
    EXPECT_EQ(clip.SampleRate(), 22050) << what;
    EXPECT_GT(Peak(clip), 8000) << what << " is audible";
    EXPECT_LT(Peak(clip), 32767) << what << " does not clip";
}

TEST(GameSoundsTest, EverySoundTypeHasItsClipInTypeOrder) {
    LogCapture log;
    Log::SetEcho(false);
    const std::vector<Kestrion_SoundController::Audios> sounds = LoadGameSounds();
    ASSERT_EQ(sounds.size(), static_cast<size_t>(kSoundTypeCount));
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        const Kestrion_SoundController::Audios& entry = sounds[static_cast<size_t>(i)];
        const std::string what = "sound type " + std::to_string(i) + " (" + entry.name + ")";
        EXPECT_EQ(entry.type, type) << what;
        ASSERT_NE(entry.clip, nullptr) << what;
        ExpectShippable(*entry.clip, what);
        const bool music = type == SoundType::MainMenu || type == SoundType::GamePlay;
        if (music) {
            EXPECT_GE(entry.clip->LengthSeconds(), 3.0) << what << " is a loop of a few seconds";
            EXPECT_LE(entry.clip->LengthSeconds(), 8.0) << what;
        } else {
            EXPECT_LE(entry.clip->LengthSeconds(), 2.5) << what << " is a short effect";
        }
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    EXPECT_EQ(GameSoundFileName(static_cast<SoundType>(kSoundTypeCount)), "");
}

TEST(GameSoundsTest, MusicLoopsJoinWithoutAClick) {
    for (SoundType type : {SoundType::MainMenu, SoundType::GamePlay}) {
        AudioClipRef clip = AudioClip::LoadOrLog(GameAudioPath(GameSoundFileName(type)));
        ASSERT_NE(clip, nullptr);
        const std::vector<int16_t>& s = clip->Samples();
        // The step from the last sample back to the first is no larger than
        // an ordinary step inside the music.
        const int seam = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
        EXPECT_LT(seam, 2000) << clip->Name();
    }
}

TEST(GameSoundsTest, KitSoundsLoad) {
    for (std::string_view name : kKitSoundNames) {
        AudioClipRef clip = LoadKitSound(name);
        ASSERT_NE(clip, nullptr) << name;
        ExpectShippable(*clip, std::string(name));
        EXPECT_LE(clip->LengthSeconds(), 1.0) << name;
    }
}

TEST(GameSoundsTest, TheSoundFolderStaysSmall) {
    std::uintmax_t total = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(FC_CONTENT_DIR) + "/audio")) {
        if (entry.path().extension() == ".wav") total += entry.file_size();
    }
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 2u * 1024u * 1024u);
}

}  // namespace
}  // namespace fc::test
