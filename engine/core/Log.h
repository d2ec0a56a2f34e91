#pragma once
// The engine log: plain lines and error lines, the only two levels. Lines go
// to standard error and, once a file is set, to the log file. A LogCapture
// records the lines written while it lives, for tests.

#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct LogEntry {
    bool isError = false;
    std::string text;
};

class Log {
public:
    static void Line(std::string_view text);
    static void Error(std::string_view text);
    // Appends every later line to `path` (created 0600). Empty path stops.
    static bool SetFile(const std::string& path);
    // Standard-error echo on or off (tests turn it off to keep output short).
    static void SetEcho(bool echo);

private:
    static void Write(bool isError, std::string_view text);
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool HasLine(std::string_view text) const;
    bool HasError(std::string_view text) const;
    bool HasErrorContaining(std::string_view part) const;
    size_t CountLine(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    void Record(bool isError, std::string_view text) { entries_.push_back({isError, std::string(text)}); }
    std::vector<LogEntry> entries_;
    LogCapture* previous_ = nullptr;
};

}  // namespace fc
