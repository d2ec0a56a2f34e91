/*
 * Turns the JSON text of an enemy tuning into checked values, with built-in defaults to fall back
 * on. The loader sets the shot sound, reads the file and passes the text to the parser, which
 * fills a working copy through the two readers and stores it only when every key has passed. A
 * reader treats a missing key as success and leaves its field alone, so a file may name just the
 * values it changes. Error messages travel up as strings and are logged by the loader.
 */
#include "content/templates/EnemySoldierTuning.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/audio/GameSounds.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace fc {

namespace {

using Json = nlohmann::json;

// Reads `key` into `field` when present; false (with a message) for a value
// of the wrong kind, below `minimum` (or at it when `strict`), above what
// the field's type holds, or, for a whole-number field, with a fraction.
// The value is checked as read, before it becomes a float or an int.
template <class T>
bool ReadNumber(const Json& j, const char* key, T& field, T minimum, bool strict, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    const double value = it->get<double>();
    const double maximum = static_cast<double>(std::numeric_limits<T>::max());
    const bool whole = !std::is_integral_v<T> || value == std::floor(value);
    // Written as negated comparisons so that a NaN would be refused too. For an int field 3.0
    // passes and 3.5 fails; with strict set, a health of 0 fails.
    if (!(value >= static_cast<double>(minimum)) || (strict && value == minimum) ||
        !(value <= maximum) || !whole) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    field = static_cast<T>(value);
    return true;
}

// A list replaces the whole mask instead of adding to it: an empty list gives 0, and a repeated
// layer changes nothing.
bool ReadMask(const Json& j, const char* key, uint32_t& field, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" must be a list of layers";
        return false;
    }
    uint32_t mask = 0;
    for (const Json& layer : *it) {
        // A layer written as 2.0 is refused, unlike in ReadNumber, because the JSON library holds
        // it as a float. Comparing in 64 bits keeps a huge number from wrapping into range as an
        // int.
        if (!layer.is_number_integer() || layer.get<int64_t>() < 0 ||
            layer.get<int64_t>() >= kLayerCount) {
            error = std::string("\"") + key + "\" holds a layer outside 0..31";
            return false;
        }
        mask |= LayerBit(layer.get<int>());
    }
    field = mask;
    return true;
}

}  // namespace

bool ParseEnemySoldierTuning(std::string_view json, EnemySoldierTuning& out, std::string& error) {
    Json j;
    std::vector<std::string> errors;
    if (!ParseDataJson(json, "enemy tuning", j, errors)) {
        error = errors.front();
        return false;
    }
    if (!j.is_object()) {
        error = "enemy tuning is not a JSON object";
        return false;
    }
    // Starting from the caller's values carries over the keys left out and both sounds, which have
    // no key.
    EnemySoldierTuning t = out;
    // The chain stops at the first bad key, so the message is about that one.
    const bool ok = ReadNumber(j, "health", t.health, 0.0f, true, error) &&
                    ReadNumber(j, "fireRate", t.fireRate, 0.0f, false, error) &&
                    ReadNumber(j, "bulletRange", t.bulletRange, 0.0f, true, error) &&
                    ReadNumber(j, "ammoSize", t.ammoSize, 1, false, error) &&
                    ReadNumber(j, "clipSize", t.clipSize, 0, false, error) &&
                    ReadNumber(j, "damage", t.damage, 0.0f, false, error) &&
                    ReadNumber(j, "reloadTime", t.reloadTime, 0.0f, false, error) &&
                    ReadNumber(j, "runSpeed", t.runSpeed, 0.0f, false, error) &&
                    ReadNumber(j, "deathForce", t.deathForce, 0.0f, false, error) &&
                    ReadMask(j, "hitLayers", t.hitLayerMask, error) &&
                    ReadMask(j, "groundLayers", t.groundMask, error);
    if (ok) out = t;
    return ok;
}

EnemySoldierTuning LoadEnemySoldierTuningOrDefaults(const std::string& path) {
    EnemySoldierTuning tuning;
    // Set before anything can fail, so every return below carries the sound.
    tuning.fireSound = LoadGameSound(kEnemyGunshotSound);
    std::vector<std::string> errors;
    std::string text;
    if (!ReadDataFile(path, path, text, errors)) {
        Log::Error(errors.front() + "; using the built-in enemy tuning");
        return tuning;
    }
    std::string error;
    if (!ParseEnemySoldierTuning(text, tuning, error)) {
        Log::Error("Enemy tuning " + path + ": " + error + "; using the built-in enemy tuning");
    }
    return tuning;
}

}  // namespace fc
