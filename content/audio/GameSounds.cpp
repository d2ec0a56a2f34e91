/*
 * Turns sound types and bare sound names into paths under content/audio, and those into clips
 * through AudioClip::OnFirstUseOrLog. The sound controller gets a list in type order, and the kit
 * gets its option fields filled from the header's tables. Explosion and engine clips sit in
 * function statics, made on the first call and shared by later ones.
 */
#include "content/audio/GameSounds.h"

#include <array>
#include <map>

namespace fc {

namespace {
// In SoundType number order; the generator writes the same names.
constexpr std::array<std::string_view, kSoundTypeCount> kFiles = {
    "music_mainmenu.wav", "music_gameplay.wav",
    "aircraft_siren.wav", "click.wav",
    "rocket_fire.wav",    "cover.wav",
    "next.wav",           "random_fire.wav",
    "slide.wav",          "jump.wav",
    "warning.wav",        "level_complete.wav",
    "level_fail.wav",     "start_fire_officer.wav",
};
}  // namespace

// The range test comes before the cast to an index, so a negative number cannot turn into a huge
// one.
std::string_view GameSoundFileName(SoundType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kSoundTypeCount ? kFiles[static_cast<size_t>(i)] : std::string_view{};
}

std::string GameAudioPath(std::string_view fileName) {
    return std::string(FC_CONTENT_DIR) + "/audio/" + std::string(fileName);
}

std::vector<Kestrion_SoundController::Audios> LoadGameSounds() {
    std::vector<Kestrion_SoundController::Audios> list;
    list.reserve(kSoundTypeCount);
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        const std::string_view file = GameSoundFileName(type);
        Kestrion_SoundController::Audios entry;
        // Cuts at the first dot: "jump.wav" gives "jump".
        entry.name = std::string(file.substr(0, file.find('.')));
        entry.type = type;
        entry.clip = AudioClip::OnFirstUseOrLog(GameAudioPath(file));
        list.push_back(std::move(entry));
    }
    return list;
}

AudioClipRef LoadGameSound(std::string_view name) {
    return AudioClip::OnFirstUseOrLog(GameAudioPath(std::string(name) + ".wav"));
}

void LoadKitSounds(PlayerKitOptions& options) {
    // Each name is read once: the fallback shot is also a gun's own.
    std::map<std::string, AudioClipRef, std::less<>> read;
    auto get = [&read](std::string_view name) -> const AudioClipRef& {
        auto [it, fresh] = read.try_emplace(std::string(name));
        // A missing file's empty clip stays in the map too, so its name is not tried twice. Map
        // nodes do not move, so the returned reference outlasts later insertions.
        if (fresh) it->second = LoadGameSound(name);
        return it->second;
    };
    for (const KitSoundFile& f : kKitSoundFiles) options.*f.field = get(f.name);
    for (const GunSoundFile& g : kGunSounds)
        options.fireSoundBySlot[static_cast<size_t>(g.slot)] = get(g.name);
    // Without this, filling the same options again would double the steps.
    options.stepClips.clear();
    for (std::string_view step : kFootstepSounds) options.stepClips.push_back(get(step));
}

const std::vector<AudioClipRef>& ExplosionClips() {
    static const std::vector<AudioClipRef> clips = [] {
        std::vector<AudioClipRef> list;
        for (std::string_view name : kExplosionSounds) {
            // A missing file is left out, so the list can be shorter than the table, or empty.
            if (AudioClipRef clip = LoadGameSound(name)) list.push_back(std::move(clip));
        }
        return list;
    }();
    return clips;
}

const AudioClipRef& HelicopterRotorClip() {
    static const AudioClipRef clip = LoadGameSound(kHelicopterRotorSound);
    return clip;
}

const AudioClipRef& JetEngineClip() {
    static const AudioClipRef clip = LoadGameSound(kJetEngineSound);
    return clip;
}

}  // namespace fc
