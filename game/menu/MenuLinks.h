#pragma once
// The addresses the main menu opens: the maker's developer page in the app
// store (more games), this game's product page (rate us) and the privacy
// policy page of each of the eight publisher accounts, read from the links
// settings file (JSON). A file with any problem is not used at all: every
// problem is one error line naming the file and the field, and the menu
// then opens nothing.
//
// File format (every field required, nothing else allowed):
//   { "developerPage": "https://...", "productPage": "https://...",
//     "privacyPages": ["https://...", ... eight addresses, account 1 first] }
// Addresses: https only, at most kMaxAddressLength bytes, no spaces or
// control characters, a host after "https://".

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct MenuLinks {
    static constexpr int kPrivacyAccounts = 8;
    static constexpr size_t kMaxAddressLength = 2048;  // bytes

    std::string developerPage;
    std::string productPage;
    // Account n (1 to 8) at entry n - 1; accounts may share a page.
    std::array<std::string, kPrivacyAccounts> privacyPages;

    // True for an address the file may hold (see the format above).
    static bool IsAcceptedAddress(std::string_view address);
    // Parses `text`; on any problem returns nothing and appends one message
    // per problem to `errors`, each beginning with `fileName`.
    static std::optional<MenuLinks> Parse(std::string_view text, const std::string& fileName,
                                          std::vector<std::string>& errors);
    // Reads and parses `path`; on any problem writes the error lines and
    // returns empty addresses.
    static MenuLinks LoadOrEmpty(const std::string& path);
};

}  // namespace fc
