// Fuzz target: the weapons data file, read as the kit reads it at start
// (the data-file reader, then the weapon table's own checks, falling back to
// the built-in table). Whatever the bytes, the kit gets a complete table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/kit/WeaponData.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fc::fuzz::QuietLog();
        return fc::fuzz::ScratchFolder() + "/weapons.json";
    }();
    fc::fuzz::WriteScratchFile(path, data, size);
    const fc::WeaponData table = fc::WeaponData::LoadOrDefaults(path);
    // Slots 2 to 8 are the store's items; the game looks each one up.
    if (table.store.size() != 7) {
        std::fprintf(stderr, "weapon table with %zu store cards\n", table.store.size());
        std::abort();
    }
    for (int slot = 2; slot <= 8; ++slot) {
        if (table.Find(static_cast<fc::WeaponType>(slot)) == nullptr) {
            std::fprintf(stderr, "weapon table without slot %d\n", slot);
            std::abort();
        }
    }
    return 0;
}
