#include "content/audio/GameSounds.h"

#include <array>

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
        entry.name = std::string(file.substr(0, file.find('.')));
        entry.type = type;
        entry.clip = AudioClip::LoadOrLog(GameAudioPath(file));
        list.push_back(std::move(entry));
    }
    return list;
}

AudioClipRef LoadKitSound(std::string_view name) {
    return AudioClip::LoadOrLog(GameAudioPath(std::string(name) + ".wav"));
}

}  // namespace fc
