/*
 * Line and Error both go through Write, which builds one finished line and passes it on to
 * standard error, the log file and the current capture. These targets sit in one shared LogState,
 * read and changed only under its mutex. Captures nest: each remembers the one it displaced, so
 * they must be destroyed in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace fc {

namespace {
struct LogState {
    std::mutex mutex;  // lines may come from helper threads (audio, loaders)
    int fd = -1;
    bool echo = true;
    LogCapture* capture = nullptr;
};
// Built on the first call, so logging already works while other static objects are being
// initialized.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(bool isError, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::string line;
    line.reserve(text.size() + 8);
    if (isError) line += "error: ";
    line.append(text);
    line += '\n';
    if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.fd >= 0) {
        ssize_t ignored = ::write(s.fd, line.data(), line.size());
        (void)ignored;  // a full disk must not stop the game
    }
    // The capture gets the bare text, without the "error: " prefix or line end, so its lookups
    // match what the caller passed.
    if (s.capture != nullptr) s.capture->Record(isError, text);
}

void Log::Line(std::string_view text) { Write(false, text); }
void Log::Error(std::string_view text) { Write(true, text); }

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old file is closed first, so a failed open leaves file logging off rather than going on
    // in the old file.
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    if (path.empty()) return true;
    s.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    return s.fd >= 0;
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    previous_ = s.capture;
    s.capture = this;
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.capture = previous_;
}

bool LogCapture::HasLine(std::string_view text) const { return CountLine(text) > 0; }

size_t LogCapture::CountLine(std::string_view text) const {
    size_t n = 0;
    for (const auto& e : entries_) {
        if (!e.isError && e.text == text) ++n;
    }
    return n;
}

bool LogCapture::HasError(std::string_view text) const {
    for (const auto& e : entries_) {
        if (e.isError && e.text == text) return true;
    }
    return false;
}

bool LogCapture::HasErrorContaining(std::string_view part) const {
    for (const auto& e : entries_) {
        if (e.isError && e.text.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace fc
