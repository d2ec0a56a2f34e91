#pragma once
// How an AudioSystem produces sound.

#include <cstddef>
#include <string>

namespace fc {

enum class AudioOutput {
    Device,    // the sound card (or the device named below)
    Loopback,  // mixed only on request (RenderMix): headless runs and tests
    Silent,    // no mixing at all; plays are still timed and recorded
};

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName;        // Device: empty for the system default
    int loopbackRate = 44100;      // Loopback: mix rate, frames per second [Limit: 8000..192000]
    size_t maxVoices = 48;         // sounds audible at once [Limit: 1..255]
    size_t maxPlayRecords = 1024;  // the record keeps the newest this many plays [Limit: >= 1]
};

}  // namespace fc
