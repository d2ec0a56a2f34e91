// The generated sound files as the game reads them: every file the game
// names decodes in the shipped format with sensible levels (audible, below
// full scale, no DC offset, one-shots ending in silence, loops joining
// without a click); the sound types, the kit's clip fields, each gun's shot
// and the templates' sounds all find their file; a missing file is one
// error line naming it; and the folder stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "engine/core/Log.h"
#include "game/kit/WeaponData.h"

namespace fc::test {
namespace {

// The folder's whole size, and the part the start-up scene reads (the sound
// types' clips): what the repository and the cold start carry.
constexpr std::uintmax_t kFolderBudgetBytes = 2560u * 1024u;
constexpr std::uintmax_t kStartUpBudgetBytes = 1536u * 1024u;

// Selects the end-of-clip check in the decode test: a Loop must last at least 2 seconds and join
// its own start, an Effect must finish close to zero.
enum class Kind { Effect, Loop };

struct ShippedSound {
    std::string name;  // file name without ".wav"
    Kind kind;
    // Inclusive upper limit on the decoded length.
    double maxSeconds;
};

bool IsMusic(SoundType type) {
    return type == SoundType::MainMenu || type == SoundType::GamePlay;
}

// Every file the game names, each once.
std::vector<ShippedSound> ShippedSounds() {
    // The sound types go in first because the first entry for a name wins. A file that a later
    // table names again keeps the kind and limit it got here, so a sound type's effect stays at
    // 2.5 seconds even if the kit table would allow it 1.0.
    std::vector<ShippedSound> all;
    std::set<std::string> seen;
    auto add = [&](std::string_view name, Kind kind, double maxSeconds) {
        if (seen.insert(std::string(name)).second)
            all.push_back({std::string(name), kind, maxSeconds});
    };
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        std::string_view file = GameSoundFileName(type);
        // GameSoundFileName returns the name with its extension, while the other tables and
        // LoadGameSound use the bare name, so everything from the first dot on is cut off.
        add(file.substr(0, file.find('.')), IsMusic(type) ? Kind::Loop : Kind::Effect,
            IsMusic(type) ? 20.0 : 2.5);
    }
    for (const KitSoundFile& f : kKitSoundFiles) add(f.name, Kind::Effect, 1.0);
    for (const GunSoundFile& g : kGunSounds) add(g.name, Kind::Effect, 1.0);
    for (std::string_view step : kFootstepSounds) add(step, Kind::Effect, 0.3);
    add(kEnemyGunshotSound, Kind::Effect, 1.0);
    for (std::string_view blast : kExplosionSounds) add(blast, Kind::Effect, 2.0);
    add(kHelicopterRotorSound, Kind::Loop, 4.0);
    add(kJetEngineSound, Kind::Loop, 4.0);
    return all;
}

// Converts a linear fraction of full scale to decibels: 1.0 gives 0 and 0.5 gives about -6. The
// floor of 1e-9 keeps pure silence at -180 instead of taking the logarithm of zero.
double Dbfs(double fullScaleFraction) {
    return 20.0 * std::log10(std::max(fullScaleFraction, 1e-9));
}

// The first two are in decibels relative to full scale; dc is the signed mean sample as a plain
// fraction of full scale.
struct Levels {
    double peakDbfs, rmsDbfs, dc;
};

// Needs a non-empty clip, since the sums are divided by the sample count; the caller asserts more
// than 100 samples first.
Levels Measure(const std::vector<int16_t>& s) {
    double peak = 0.0, sum = 0.0, squares = 0.0;
    for (int16_t v : s) {
        // Widening before the absolute value keeps -32768 exact. It then measures a hair above 0
        // dBFS, which the peak limit rejects.
        peak = std::max(peak, std::abs(static_cast<double>(v)));
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(s.size());
    return {Dbfs(peak / 32767.0), Dbfs(std::sqrt(squares / n) / 32767.0), sum / n / 32767.0};
}

// The step from the last sample back to the first, against the steps
// inside: a click is a step far larger than the music's own.
void ExpectSeamless(const std::vector<int16_t>& s) {
    std::vector<int> steps;
    // The subtraction is done in int, so even a jump from -32768 to 32767 (65535) doesn't
    // overflow.
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile rather than the maximum, so a few sharp jumps inside the clip can't
    // excuse a bad seam. With 1000 samples there are 999 steps and the index is 989. A clip of
    // fewer than two samples would leave no steps to index.
    const int ordinary = steps[steps.size() * 99 / 100];
    const int seam = std::abs(static_cast<int>(s.front()) - static_cast<int>(s.back()));
    EXPECT_LE(seam, ordinary) << "the loop point steps " << seam
                              << ", 99% of steps inside are at most " << ordinary;
}

TEST(GameSoundsTest, EveryShippedSoundDecodesWithSensibleLevels) {
    LogCapture log;
    Log::SetEcho(false);
    for (const ShippedSound& sound : ShippedSounds()) {
        SCOPED_TRACE(sound.name);
        AudioClipRef clip = LoadGameSound(sound.name);
        // A fatal check: the first file that fails to load ends the whole test, because the lines
        // below dereference the clip. The level checks are non-fatal, so one run reports all the
        // bad levels of a clip.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_LE(clip->LengthSeconds(), sound.maxSeconds);
        const std::vector<int16_t>& s = clip->Samples();
        ASSERT_GT(s.size(), 100u);
        const Levels l = Measure(s);
        EXPECT_GT(l.peakDbfs, -12.0) << "audible";
        EXPECT_LT(l.peakDbfs, -0.05) << "below full scale";
        EXPECT_GT(l.rmsDbfs, -36.0);
        EXPECT_LT(l.rmsDbfs, -6.0);
        // 0.002 of full scale is a mean of about 65 sample units.
        EXPECT_LT(std::abs(l.dc), 0.002) << "no DC offset";
        if (sound.kind == Kind::Loop) {
            EXPECT_GE(clip->LengthSeconds(), 2.0) << "a loop of a few seconds";
            ExpectSeamless(s);
        } else {
            // 330 is about 1% of full scale, roughly -40 dB. Only the very last sample is looked
            // at.
            EXPECT_LT(std::abs(s.back()), 330) << "ends in silence, no click";
        }
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

TEST(GameSoundsTest, EverySoundTypeHasItsClipInTypeOrder) {
    LogCapture log;
    Log::SetEcho(false);
    const std::vector<Kestrion_SoundController::Audios> sounds = LoadGameSounds();
    ASSERT_EQ(sounds.size(), static_cast<size_t>(kSoundTypeCount));
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const Kestrion_SoundController::Audios& entry = sounds[static_cast<size_t>(i)];
        SCOPED_TRACE("sound type " + std::to_string(i) + " (" + entry.name + ")");
        EXPECT_EQ(entry.type, static_cast<SoundType>(i));
        EXPECT_NE(entry.clip, nullptr);
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    // Values just outside the enum's range, one past the end and -1, must give an empty name.
    EXPECT_EQ(GameSoundFileName(static_cast<SoundType>(kSoundTypeCount)), "");
    EXPECT_EQ(GameSoundFileName(static_cast<SoundType>(-1)), "");
}

// The kit's clip fields listed here one by one, apart from the table the
// loader walks, so a field the table leaves out shows.
TEST(GameSoundsTest, KitSoundsFillEveryClipFieldAndEachGunHasItsOwnShot) {
    LogCapture log;
    Log::SetEcho(false);
    PlayerKitOptions o;
    o.weapons = WeaponData::LoadOrDefaults(std::string(FC_CONTENT_DIR) + "/data/weapons.json");
    LoadKitSounds(o);
    // Holds references into the options, so each row checks the field itself and must not outlive
    // `o`.
    const struct {
        const char* field;
        const AudioClipRef& clip;
    } fields[] = {
        {"fireSound", o.fireSound},         {"readySound", o.readySound},
        {"emptySound", o.emptySound},       {"reloadSound", o.reloadSound},
        {"impactSound", o.impactSound},     {"changeSound", o.changeSound},
        {"sightsUpSound", o.sightsUpSound}, {"sightsDownSound", o.sightsDownSound},
        {"grenadeSound", o.grenadeSound},   {"deathSound", o.deathSound},
        {"drownSound", o.drownSound},
    };
    for (const auto& f : fields) EXPECT_NE(f.clip, nullptr) << f.field;
    ASSERT_EQ(o.stepClips.size(), 3u);
    for (const AudioClipRef& step : o.stepClips) EXPECT_NE(step, nullptr);

    // Clips are compared by name, so two guns on one file collapse into one entry: seven guns with
    // one shared shot give six names and fail the size check.
    std::set<std::string> shots;
    int guns = 0;
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponStats* gun = o.weapons.Find(static_cast<WeaponType>(slot));
        // A slot without a gun in the weapon table needs no shot and isn't counted.
        if (gun == nullptr) continue;
        ++guns;
        const AudioClipRef& shot = o.fireSoundBySlot[static_cast<size_t>(slot)];
        ASSERT_NE(shot, nullptr) << gun->name << " has its own shot";
        shots.insert(shot->Name());
    }
    EXPECT_GE(guns, 7) << "the shipped weapon table";
    EXPECT_EQ(shots.size(), static_cast<size_t>(guns)) << "no two guns share a shot";
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

TEST(GameSoundsTest, TemplateSoundsAreReadOnceAndKept) {
    LogCapture log;
    Log::SetEcho(false);
    EXPECT_EQ(ExplosionClips().size(), std::size(kExplosionSounds));
    // Checked for null first, since two failed loads would also compare equal below.
    ASSERT_NE(HelicopterRotorClip(), nullptr);
    ASSERT_NE(JetEngineClip(), nullptr);
    EXPECT_EQ(HelicopterRotorClip().get(), HelicopterRotorClip().get())
        << "the same clip every time";
    EXPECT_EQ(&ExplosionClips(), &ExplosionClips());
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

TEST(GameSoundsTest, AMissingFileIsOneErrorLineNamingIt) {
    LogCapture log;
    Log::SetEcho(false);
    EXPECT_EQ(LoadGameSound("no_such_sound"), nullptr);
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Entries()[0].isError);
    EXPECT_NE(log.Entries()[0].text.find("audio/no_such_sound.wav"), std::string::npos)
        << log.Entries()[0].text;
}

TEST(GameSoundsTest, TheSoundFolderHoldsOnlyNamedFilesAndStaysSmall) {
    std::set<std::string> named;
    for (const ShippedSound& s : ShippedSounds()) named.insert(s.name + ".wav");
    std::set<std::string> startUp;
    for (int i = 0; i < kSoundTypeCount; ++i)
        startUp.insert(std::string(GameSoundFileName(static_cast<SoundType>(i))));
    std::uintmax_t total = 0, atStartUp = 0;
    // Subfolders are not entered, and files other than .wav count towards neither budget.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(FC_CONTENT_DIR) + "/audio")) {
        if (entry.path().extension() != ".wav") continue;
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(named.count(file))
            << file << " is named by no sound: left over from an older generator";
        total += entry.file_size();
        // The start-up names are a set and each file is visited once, so a clip shared by several
        // sound types is counted once.
        if (startUp.count(file)) atStartUp += entry.file_size();
    }
    // Without this, start-up names that matched no file would total zero and pass the budget
    // unnoticed.
    EXPECT_GT(atStartUp, 0u);
    EXPECT_LE(total, kFolderBudgetBytes);
    EXPECT_LE(atStartUp, kStartUpBudgetBytes) << "the start-up scene reads these";
}

}  // namespace
}  // namespace fc::test
