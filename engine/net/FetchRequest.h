#pragma once
// One download for the HttpFetcher: the address, the schemes it may use and
// its bounds; and what came of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fc {

struct FetchLimits {
    // Connecting, and the whole transfer, each end after this. [seconds, Limit: 0.01..600]
    float timeoutSeconds = 10.0f;
    // Largest body accepted; a longer one ends the transfer. [bytes, Limit: >= 1]
    size_t maxBytes = 1u << 20;
    // Redirects followed, only ever to http or https. [Limit: 0..20]
    long maxRedirects = 4;
    // A transfer slower than this for lowSpeedSeconds ends, so a server that
    // trickles a byte at a time cannot hold it. [bytes per second; seconds, >= 1]
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 5;
};

struct FetchRequest {
    std::string address;
    // The schemes the address may use, comma-separated in lower case, of
    // "http", "https" and "file" (others are never used).
    std::string schemes = "http,https";
    FetchLimits limits;
};

enum class FetchStatus {
    Ok,
    Refused,    // the scheme is not allowed, or the address cannot be parsed
    Failed,     // no connection, an HTTP error status, a file that cannot be read, ...
    TimedOut,   // past timeoutSeconds or below the low-speed limit
    TooLarge,   // the body passed maxBytes
    Cancelled,  // never delivered: cancelled requests are dropped
};

struct FetchResult {
    uint64_t id = 0;
    std::string address;
    FetchStatus status = FetchStatus::Failed;
    long httpStatus = 0;        // 0 for file addresses and when no answer came
    std::vector<uint8_t> body;  // the whole body when Ok, else empty
    std::string error;          // why, one line, when not Ok

    bool Ok() const { return status == FetchStatus::Ok; }
};

}  // namespace fc
