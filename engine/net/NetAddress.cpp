/*
 * Reads, joins and prints addresses. Scheme checks are done by hand on the leading characters,
 * without curl, and AddressSchemeIn builds on AddressScheme; resolving and building file addresses
 * go through curl's URL parser, whose handle UrlPtr frees on every return path.
 */
#include "engine/net/NetAddress.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace fc {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;

bool IsSchemeChar(char c, bool first) {
    // The character tests of cctype are undefined for negative values, which a plain char can
    // hold.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) != 0) return true;
    return !first && (std::isdigit(u) != 0 || c == '+' || c == '-' || c == '.');
}

}  // namespace

std::string AddressScheme(std::string_view address) {
    std::string scheme;
    for (size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c == ':') return i == 0 ? std::string() : scheme;
        // A slash before the colon ends the search, so "a/b:c" has no scheme.
        if (!IsSchemeChar(c, i == 0)) return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return {};
}

bool AddressSchemeIn(std::string_view address, std::string_view schemes) {
    const std::string scheme = AddressScheme(address);
    // Without this, an empty entry in the list would match an address that has no scheme.
    if (scheme.empty()) return false;
    size_t start = 0;
    while (start <= schemes.size()) {
        size_t end = schemes.find(',', start);
        if (end == std::string_view::npos) end = schemes.size();
        if (schemes.substr(start, end - start) == scheme) return true;
        // "http,https" is read at 0..4, then 5..10, and start 11 ends the loop. Entries are not
        // trimmed, so a space after a comma prevents a match.
        start = end + 1;
    }
    return false;
}

bool ResolveAddress(const std::string& base, const std::string& reference, std::string& out,
                    std::string& error) {
    UrlPtr url(curl_url());
    if (!url) {
        error = "out of memory";
        return false;
    }
    // Setting a second address on a handle that holds one reads it as
    // relative to the first, the way a browser reads links.
    CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0);
    if (code == CURLUE_OK) code = curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0);
    char* text = nullptr;
    if (code == CURLUE_OK) code = curl_url_get(url.get(), CURLUPART_URL, &text, 0);
    if (code != CURLUE_OK) {
        error = curl_url_strerror(code);
        return false;
    }
    // Written only on success; a failure leaves `out` as it was.
    out = text;
    curl_free(text);
    return true;
}

std::string AddressForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text.substr(0, kLoggedAddressMax)) {
        const auto u = static_cast<unsigned char>(c);
        // '%' is escaped too, so an escape made here differs from one already in the text: a
        // newline shows as %0A, a literal "%0A" as %250A. The cut counts input bytes, so the
        // output can be up to three times as long, plus the dots.
        if (u < 0x20 || u > 0x7e || c == '%') {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > kLoggedAddressMax) out += "...";
    return out;
}

std::string FileAddress(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') return {};
    UrlPtr url(curl_url());
    if (!url) return {};
    char* text = nullptr;
    if (curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, absolutePath.c_str(), CURLU_URLENCODE) !=
            CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) {
        // Also reached when curl rejects a part; text is still null then, so nothing needs
        // freeing.
        return {};
    }
    std::string out = text;
    curl_free(text);
    return out;
}

}  // namespace fc
