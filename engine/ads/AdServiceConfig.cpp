/*
 * Turns a JSON file into an AdServiceConfig, all or nothing. LoadAdServiceConfig fills a copy of
 * the caller's config: ReadKey hands each key to the reader for its kind, and a reader returns an
 * empty string or the reason it refused the value. The first refusal ends the load with one error
 * line, and the copy replaces the caller's config only at the very end.
 */
#include "engine/ads/AdServiceConfig.h"

#include <cfloat>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"

namespace fc {

namespace {

using Json = nlohmann::json;

// Ties a JSON key to the settings member it fills, so one loop in ReadKey serves all the float
// keys. A float setting without a row in the table is refused as an unknown key.
struct FloatKey {
    const char* name;
    float AdServiceSettings::*field;
};

const FloatKey kFloatKeys[] = {
    {"fillRate", &AdServiceSettings::fillRate},
    {"loadDelay", &AdServiceSettings::loadDelay},
    {"initializationDelay", &AdServiceSettings::initializationDelay},
    {"showFailureRate", &AdServiceSettings::showFailureRate},
    {"interstitialCloseDelay", &AdServiceSettings::interstitialCloseDelay},
    {"rewardedLength", &AdServiceSettings::rewardedLength},
    {"rewardedSkipAfter", &AdServiceSettings::rewardedSkipAfter},
};

bool IsPrintableAscii(const std::string& text) {
    for (char c : text) {
        // Bytes of non-ASCII text fail either way: where char is signed they are negative and so
        // below 0x20, where it is unsigned they are above 0x7e.
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

// The reason a value cannot be taken, or empty when it was.
std::string ReadGameId(const Json& value, AdServiceConfig& c) {
    if (!value.is_string()) return "must be text";
    const std::string id = value.get<std::string>();
    if (id.empty() || id.size() > AdServiceConfig::kMaxGameIdLength || !IsPrintableAscii(id)) {
        return "must be 1 to " + std::to_string(AdServiceConfig::kMaxGameIdLength) +
               " printable characters";
    }
    c.gameId = id;
    return {};
}

std::string ReadSeed(const Json& value, AdServiceConfig& c) {
    if (!value.is_number_integer()) return "must be a whole number";
    // Unsigned JSON integers beyond int64 read as unsigned; negative ones as signed.
    if (value.is_number_unsigned() ? value.get<uint64_t>() > UINT32_MAX
                                   : value.get<int64_t>() < 0) {
        return "out of range";
    }
    c.settings.seed = static_cast<uint32_t>(value.get<uint64_t>());
    return {};
}

std::string ReadFloat(const Json& value, float AdServiceSettings::*field, AdServiceConfig& c) {
    if (!value.is_number()) return "must be a number";
    // Checked as a double first: a float cannot hold every double.
    const double v = value.get<double>();
    // Casting a double beyond float's range is undefined, so 1e39 stops here. A fillRate of 2
    // passes this test and is refused later by FieldOutOfRange.
    if (!(v >= -FLT_MAX && v <= FLT_MAX)) return "out of range";
    c.settings.*field = static_cast<float>(v);
    return {};
}

std::string ReadSwitch(const Json& value, bool& out) {
    if (!value.is_boolean()) return "must be true or false";
    out = value.get<bool>();
    return {};
}

std::string ReadKey(const std::string& key, const Json& value, AdServiceConfig& c) {
    if (key == "gameId") return ReadGameId(value, c);
    if (key == "testMode") return ReadSwitch(value, c.testMode);
    if (key == "testPanel") return ReadSwitch(value, c.testPanel);
    if (key == "seed") return ReadSeed(value, c);
    for (const FloatKey& f : kFloatKeys) {
        if (key == f.name) return ReadFloat(value, f.field, c);
    }
    return "unknown key";
}

}  // namespace

bool LoadAdServiceConfig(const std::string& path, AdServiceConfig& out,
                         std::vector<std::string>& errors) {
    Json j;
    if (!LoadDataJson(path, path, j, errors)) return false;
    if (!j.is_object()) {
        errors.push_back(path + ": not a JSON object");
        return false;
    }
    AdServiceConfig c = out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string reason = ReadKey(it.key(), it.value(), c);
        if (!reason.empty()) {
            errors.push_back(path + ": " + it.key() + ": " + reason);
            return false;
        }
    }
    // The limits are checked on the merged copy, so a bad value already in `out` also fails the
    // load when the file leaves its key out.
    if (const char* field = c.settings.FieldOutOfRange()) {
        errors.push_back(path + ": " + field + ": out of range");
        return false;
    }
    out = c;
    return true;
}

}  // namespace fc
