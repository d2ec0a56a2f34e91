#pragma once
// Addresses (URLs) of downloads: their scheme, relative references resolved
// against the document that names them, and file addresses of local paths.

#include <cstddef>
#include <string>
#include <string_view>

namespace fc {

// The scheme of `address` in lower case ("https" of "HTTPS://a/b"), or empty
// when it does not start with one (letters, then letters, digits, "+-.", then ':').
std::string AddressScheme(std::string_view address);

// True when the scheme of `address` is one of the comma-separated lower-case
// `schemes` ("http,https").
bool AddressSchemeIn(std::string_view address, std::string_view schemes);

// `reference` (absolute, or relative such as "pictures/a.png") read against
// `base`, into `out`. False, with the reason in `error`, when either is not
// an address curl can parse.
bool ResolveAddress(const std::string& base, const std::string& reference, std::string& out,
                    std::string& error);

// `text` (an address from outside, say) made safe for one log line: bytes
// outside printable ASCII shown as %XX, and cut to kLoggedAddressMax
// characters with "..." after.
inline constexpr size_t kLoggedAddressMax = 200;
std::string AddressForLog(std::string_view text);

// The file: address of an absolute local path, with the characters an
// address cannot carry percent-encoded. Empty when the path is not absolute.
std::string FileAddress(const std::string& absolutePath);

}  // namespace fc
