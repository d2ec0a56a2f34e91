#pragma once
// Scratch files for the fuzz targets that read a file by its path (the level,
// the data files, the preferences store): one folder per process under
// /dev/shm (memory, so a run costs no disk write; the system's temporary
// folder where there is no /dev/shm), removed with everything in it when the
// process ends normally. Failures here are the machine's, not the code's
// under test: they end the process with one line.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fc::fuzz {

// This process's scratch folder, made on the first call.
const std::string& ScratchFolder();

// The folder `name` inside ScratchFolder(), made on each call that finds it missing.
std::string ScratchSubFolder(const std::string& name);

// Replaces the file at `path` with exactly `size` bytes of `data`.
void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size);

// Empties the folder at `path` (files the code under test left, such as a
// damaged store set aside), keeping the folder itself.
void EmptyFolder(const std::string& path);

// Turns the log's echo to standard error off: the code under test logs a
// line for nearly every input, and millions of them would only slow the run.
void QuietLog();

}  // namespace fc::fuzz
