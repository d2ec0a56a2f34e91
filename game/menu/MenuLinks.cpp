/*
 * Reads the menu's web addresses from a JSON file and accepts them all or not at all. LoadOrEmpty
 * reads the text and hands it to Parse, which sends each address through ReadAddress and gathers
 * messages instead of stopping at the first bad field. Parse leaves its messages in the errors
 * list, and LoadOrEmpty writes them to the log.
 */
#include "game/menu/MenuLinks.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace fc {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kHttps = "https://";

bool StartsWithHttps(std::string_view address) {
    // The comparison below reads as many characters from the address as kHttps has, so a shorter
    // one must be turned away first.
    if (address.size() < kHttps.size()) return false;
    return std::equal(kHttps.begin(), kHttps.end(), address.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// One address field: a string the menu may open.
void ReadAddress(const Json& value, const std::string& where, std::string& out,
                 std::vector<std::string>& errors) {
    if (!value.is_string()) {
        errors.push_back(where + ": must be a text");
        return;
    }
    const std::string& address = value.get_ref<const std::string&>();
    // Tested ahead of IsAcceptedAddress so that an over-long text gets its own message and is not
    // copied into the error line.
    if (address.size() > MenuLinks::kMaxAddressLength) {
        errors.push_back(where + ": longer than " + std::to_string(MenuLinks::kMaxAddressLength) +
                         " bytes");
        return;
    }
    if (!MenuLinks::IsAcceptedAddress(address)) {
        errors.push_back(where + ": must be an https address without spaces: '" + address + "'");
        return;
    }
    out = address;
}

}  // namespace

bool MenuLinks::IsAcceptedAddress(std::string_view address) {
    return address.size() <= kMaxAddressLength && address.size() > kHttps.size() &&
           StartsWithHttps(address) && Application::IsAllowedAddress(address);
}

std::optional<MenuLinks> MenuLinks::Parse(std::string_view text, const std::string& fileName,
                                          std::vector<std::string>& errors) {
    // The caller's list may already hold messages; comparing with this size at the end counts only
    // those added here.
    const size_t before = errors.size();
    Json root;
    if (!ParseDataJson(text, fileName, root, errors)) return std::nullopt;
    if (!root.is_object()) {
        errors.push_back(fileName +
                         ": must be an object with developerPage, productPage and "
                         "privacyPages");
        return std::nullopt;
    }
    MenuLinks links;
    for (const auto& [key, value] : root.items()) {
        const std::string where = fileName + ": " + key;
        if (key == "developerPage") {
            ReadAddress(value, where, links.developerPage, errors);
        } else if (key == "productPage") {
            ReadAddress(value, where, links.productPage, errors);
        } else if (key == "privacyPages") {
            // The exact size also bounds the loop below, which indexes privacyPages without a
            // check of its own.
            if (!value.is_array() || value.size() != kPrivacyAccounts) {
                errors.push_back(where + ": must be a list of " + std::to_string(kPrivacyAccounts) +
                                 " addresses");
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                ReadAddress(value[i], where + "[" + std::to_string(i) + "]", links.privacyPages[i],
                            errors);
            }
        } else {
            errors.push_back(where + ": not a field of the links file");
        }
    }
    // The loop above sees only keys that are present, so absent ones need this pass. A field with
    // a bad value is present and is not reported twice.
    for (const char* field : {"developerPage", "productPage", "privacyPages"}) {
        if (!root.contains(field)) errors.push_back(fileName + ": " + field + ": missing");
    }
    if (errors.size() != before) return std::nullopt;
    return links;
}

MenuLinks MenuLinks::LoadOrEmpty(const std::string& path) {
    std::vector<std::string> errors;
    std::string text;
    std::optional<MenuLinks> links;
    // A failed read leaves links empty, so it ends in the same error lines and empty result as a
    // failed parse.
    if (ReadDataFile(path, path, text, errors)) links = Parse(text, path, errors);
    if (links) return *links;
    for (const std::string& e : errors) Log::Error(e);
    return {};
}

}  // namespace fc
