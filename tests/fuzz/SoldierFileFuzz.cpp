// Fuzz target: the enemy soldier data file, read as the soldier template
// reads it (the data-file reader, then the tuning's own checks); the
// template's shot sound is left out, it is not read from this file. A
// tuning taken from the file always holds values inside its limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/templates/EnemySoldierTuning.h"
#include "engine/core/DataFile.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

bool WithinLimits(const fc::EnemySoldierTuning& t) {
    const float values[] = {t.health,     t.fireRate, t.bulletRange, t.damage,
                            t.reloadTime, t.runSpeed, t.deathForce};
    for (float v : values) {
        if (!std::isfinite(v) || v < 0.0f) return false;
    }
    return t.health > 0.0f && t.ammoSize >= 1 && t.clipSize >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fc::fuzz::QuietLog();
        return fc::fuzz::ScratchFolder() + "/enemy_soldier.json";
    }();
    fc::fuzz::WriteScratchFile(path, data, size);
    std::vector<std::string> errors;
    std::string text;
    if (!fc::ReadDataFile(path, path, text, errors)) return 0;
    fc::EnemySoldierTuning tuning;
    std::string error;
    if (fc::ParseEnemySoldierTuning(text, tuning, error) && !WithinLimits(tuning)) {
        std::fprintf(stderr, "enemy tuning accepted outside its limits\n");
        std::abort();
    }
    return 0;
}
