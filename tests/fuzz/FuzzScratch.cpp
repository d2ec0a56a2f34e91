/*
 * Builds one folder per process on first use and registers its removal for process exit; the
 * targets then write, empty and subdivide paths built from it. ScratchSubFolder reaches the folder
 * through ScratchFolder, so either may be called first. Errors checked here end in Fail, which
 * prints one line and exits with status 2.
 */
#include "tests/fuzz/FuzzScratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace fc::fuzz {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz scratch: %s\n", what.c_str());
    std::exit(2);
}

std::string MakeFolder() {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
    const std::filesystem::path folder = base / ("fc-fuzz-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by a process that ended abnormally may carry this
    // name; create_directories returns false for an existing folder, which the next check takes as
    // a failure.
    std::filesystem::remove_all(folder, ec);
    if (!std::filesystem::create_directories(folder, ec) || ec)
        Fail("cannot make " + folder.string() + ": " + ec.message());
    return folder.string();
}

}  // namespace

const std::string& ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after
    // the destructors of statics made before it was registered.
    static const std::string* const folder = [] {
        auto* made = new std::string(MakeFolder());
        // Registered once the folder exists: a failure in MakeFolder exits before there is a
        // handler that would call back into this unfinished initialization.
        std::atexit([] {
            std::error_code ec;  // a folder that will not go is left for the system
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return made;
    }();
    return *folder;
}

std::string ScratchSubFolder(const std::string& name) {
    const std::string folder = ScratchFolder() + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Fail("cannot make " + folder + ": " + ec.message());
    return folder;
}

void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // The close above flushes, so a failed open, write or flush all show in the stream state here.
    if (!out) Fail("cannot write " + path);
}

void EmptyFolder(const std::string& path) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        std::filesystem::remove_all(entry.path(), ec);
    if (ec) Fail("cannot empty " + path + ": " + ec.message());
}

void QuietLog() {
    Log::SetEcho(false);
}

}  // namespace fc::fuzz
