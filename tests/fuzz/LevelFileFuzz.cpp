// Fuzz target: a level file as `--level` reads it, through the check the
// game runs before a mission starts (the data-file reader, the level reader
// and every range and consistency check). Whatever the bytes, the check
// answers yes or no; a no always comes with a line naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/scenes/LevelLoader.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fc::fuzz::QuietLog();
        return fc::fuzz::ScratchFolder() + "/level.json";
    }();
    fc::fuzz::WriteScratchFile(path, data, size);
    std::vector<std::string> errors;
    const bool playable = fc::CheckLevelFile(path, errors);
    if (!playable && errors.empty()) {
        std::fprintf(stderr, "a refused level gave no line\n");
        std::abort();
    }
    return 0;
}
