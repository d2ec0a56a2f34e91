/*
 * Turns the weapons file's JSON into a table indexed by slot, or falls back to a table written out
 * in code. LoadOrDefaults reads the text, Parse walks the list, and ReadEntry checks one entry
 * through EntryReader, with ReadStoreCard taking its store section. Problems are appended to one
 * shared error list, and ReadEntry and Parse compare its length before and after to decide whether
 * they succeeded, so code in between must not remove lines. Checking goes on after a bad field,
 * which lets one run report many faults, yet a single fault discards the whole table.
 */
#include "game/kit/WeaponData.h"

#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace fc {

namespace {

using Json = nlohmann::json;

// The position in this list is the WeaponType value, in both directions: "M1911" at index 2 is
// slot 2. The order must follow the enum; a shorter list would still compile and leave blank names
// at the end.
constexpr std::array<std::string_view, kWeaponSlotCount> kSlotNames{
    "None",   "Knife",          "M1911",   "ShotGun", "MP5",    "Ak47",   "M4",
    "Sniper", "RocketLauncher", "Grenade", "Bow",     "Katana", "Shield", "FlashLight"};

// Both ends are included: M1911 to RocketLauncher. The same bounds decide which slots have a store
// card, so changing them changes the store too.
constexpr int kFirstRequiredSlot = 2;
constexpr int kLastRequiredSlot = 8;

// Reads the fields of one entry, collecting every problem with its path.
class EntryReader {
  public:
    EntryReader(const Json& entry, std::string where, std::vector<std::string>& errors)
        : entry_(entry), where_(std::move(where)), errors_(errors) {}

    // Both limits are allowed values. On a missing or bad field `out` keeps what it held, which is
    // how an absent "pellets" stays at its default of 1.
    void Int(const char* field, int& out, int min, int max, bool optional = false) {
        const Json* v = Field(field, optional);
        if (v == nullptr) return;
        // A value written with a decimal point is refused even when whole: 25.0 is not an integer
        // to the JSON library.
        if (!v->is_number_integer()) return Fail(field, "must be an integer");
        // Read into the wider type first, so that 3000000000 is refused by the range test instead
        // of being squeezed into an int.
        long long n = v->get<long long>();
        if (n < min || n > max) return Fail(field, Range(min, max));
        out = static_cast<int>(n);
    }
    void Number(const char* field, float& out, float min, float max, bool aboveMin = false) {
        const Json* v = Field(field, false);
        if (v == nullptr) return;
        if (!v->is_number()) return Fail(field, "must be a number");
        double d = v->get<double>();
        // With `aboveMin` the minimum itself is refused: 0 fails for "fireRate" but passes for
        // "reloadTime". The negated comparisons also count a value that is not a number as too
        // low.
        bool low = aboveMin ? !(d > min) : !(d >= min);
        if (low || d > max) {
            return Fail(field, std::string(aboveMin ? "must be above " : "must be at least ") +
                                   Text(min) + " and at most " + Text(max));
        }
        out = static_cast<float>(d);
    }
    void Bool(const char* field, bool& out, bool optional = false) {
        const Json* v = Field(field, optional);
        if (v == nullptr) return;
        if (!v->is_boolean()) return Fail(field, "must be true or false");
        out = v->get<bool>();
    }
    // A damage of -1 for the MP5 at index 2 gives a line ending in "weapons[2] (MP5).damage: must
    // be from 0 to 100000".
    void Fail(const char* field, const std::string& problem) {
        errors_.push_back(where_ + "." + field + ": " + problem);
    }

  private:
    // The pointer leads into the entry itself, so it holds only while the JSON document is alive
    // and unchanged.
    const Json* Field(const char* field, bool optional) {
        auto it = entry_.find(field);
        if (it == entry_.end()) {
            if (!optional) Fail(field, "missing");
            return nullptr;
        }
        return &*it;
    }
    static std::string Text(float v) {
        // A stream prints 100 as "100", where std::to_string would give "100.000000".
        std::ostringstream s;
        s << v;
        return s.str();
    }
    static std::string Range(int min, int max) {
        return "must be from " + std::to_string(min) + " to " + std::to_string(max);
    }

    // The entry and the error list are borrowed, so both must outlive the reader; the path is its
    // own copy.
    const Json& entry_;
    std::string where_;
    std::vector<std::string>& errors_;
};

std::optional<WeaponType> SlotOfName(const std::string& name) {
    for (size_t i = 0; i < kSlotNames.size(); ++i) {
        if (kSlotNames[i] == name) return static_cast<WeaponType>(i);
    }
    return std::nullopt;
}

// The slot an entry names, whether or not the rest of it is sound.
std::optional<WeaponType> NamedSlot(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto name = entry.find("name");
    // The type is tested before get, which throws when asked for a string from another type.
    if (name == entry.end() || !name->is_string()) return std::nullopt;
    return SlotOfName(name->get<std::string>());
}

// The store sells exactly the slots every file must have.
bool IsStoreSlot(WeaponType slot) {
    const int n = static_cast<int>(slot);
    return n >= kFirstRequiredSlot && n <= kLastRequiredSlot;
}

// One parsed entry on its way from ReadEntry to Parse, which splits it: the stats go to the slot's
// place in the table, the card waits until the store is put together.
struct Entry {
    WeaponStats stats;
    std::optional<WeaponStoreCard> card;  // set for the store's slots
};

// The entry's "store" section into `out.card`, problems reported under `label`.
void ReadStoreCard(const Json& entry, const std::string& label, Entry& out,
                   std::vector<std::string>& errors) {
    auto store = entry.find("store");
    // Relies on the slot being set already. ReadEntry therefore calls this only after the name was
    // recognised.
    const bool sold = IsStoreSlot(out.stats.slot);
    if (store == entry.end()) {
        if (sold) errors.push_back(label + ".store: missing");
        return;
    }
    if (!sold) {
        errors.push_back(label + ".store: only the slots M1911 to RocketLauncher are sold");
        return;
    }
    if (!store->is_object()) {
        errors.push_back(label + ".store: must be an object");
        return;
    }
    WeaponStoreCard c;
    // Name and slot come from the weapon's stats, so the card cannot disagree with its entry.
    c.name = out.stats.name;
    c.slot = out.stats.slot;
    EntryReader r(*store, label + ".store", errors);
    r.Int("price", c.price, 0, kMaxStorePrice);
    r.Int("goldPrice", c.goldPrice, 0, kMaxStorePrice);
    r.Int("damage", c.damage, 0, kMaxStoreStat);
    r.Int("fireRate", c.fireRate, 0, kMaxStoreStat);
    r.Int("accuracy", c.accuracy, 0, kMaxStoreStat);
    r.Int("ammo", c.ammo, 0, kMaxStoreStat);
    r.Int("zoom", c.zoom, 0, kMaxStoreStat);
    r.Int("range", c.range, 0, kMaxStoreStat);
    r.Bool("ownedFromStart", c.ownedFromStart, true);
    // Stored even if a field above failed; ReadEntry then drops the whole entry because the error
    // list has grown.
    out.card = std::move(c);
}

// One entry; nothing when it has a problem (already reported).
std::optional<Entry> ReadEntry(const Json& entry, const std::string& where,
                               std::vector<std::string>& errors) {
    if (!entry.is_object()) {
        errors.push_back(where + ": must be an object");
        return std::nullopt;
    }
    // The list may already hold problems of earlier entries, so growth, not emptiness, tells
    // whether this one is sound.
    size_t before = errors.size();
    Entry e;
    WeaponStats& s = e.stats;
    bool named = false;
    auto name = entry.find("name");
    std::string label = where;
    if (name == entry.end()) {
        errors.push_back(where + ".name: missing");
    } else if (!name->is_string()) {
        errors.push_back(where + ".name: must be a text");
    } else {
        s.name = name->get<std::string>();
        label = where + " (" + s.name + ")";
        if (auto slot = SlotOfName(s.name)) {
            s.slot = *slot;
            named = true;
        } else {
            errors.push_back(label + ".name: '" + s.name + "' is not a weapon slot name");
        }
    }
    // Runs even after a bad name, so the entry's other faults are reported in the same pass.
    EntryReader r(entry, label, errors);
    r.Int("damage", s.damage, 0, 100000);
    r.Number("fireRate", s.fireRate, 0.0f, 100.0f, true);
    r.Bool("automatic", s.automatic);
    r.Int("clipSize", s.clipSize, 1, 1000);
    r.Int("spareAmmo", s.spareAmmo, 0, 100000);
    r.Number("reloadTime", s.reloadTime, 0.0f, 60.0f);
    r.Number("range", s.range, 0.0f, 10000.0f, true);
    r.Number("spread", s.spread, 0.0f, 45.0f);
    r.Number("sightsZoom", s.sightsZoom, 1.0f, 20.0f);
    r.Int("pellets", s.pellets, 1, 32, true);
    // Without a known slot there is no telling whether a card is required or refused, so the
    // section is left unread.
    if (named) ReadStoreCard(entry, label, e, errors);
    if (errors.size() != before) return std::nullopt;
    return e;
}

}  // namespace

std::string_view WeaponData::SlotName(WeaponType slot) {
    // A negative number becomes a huge index in the cast, so one comparison covers both ends.
    auto i = static_cast<size_t>(slot);
    return i < kSlotNames.size() ? kSlotNames[i] : std::string_view{};
}

const WeaponStats* WeaponData::Find(WeaponType slot) const {
    auto i = static_cast<size_t>(slot);
    if (i >= bySlot.size() || !bySlot[i]) return nullptr;
    // Points into this table: the pointer dies with the table or when the slot's entry is cleared.
    return &*bySlot[i];
}

std::optional<WeaponData> WeaponData::Parse(std::string_view text, const std::string& fileName,
                                            std::vector<std::string>& errors) {
    size_t before = errors.size();
    Json root;
    if (!ParseDataJson(text, fileName, root, errors)) return std::nullopt;
    auto list = root.is_object() ? root.find("weapons") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        errors.push_back(fileName + ": weapons: missing or not a list");
        return std::nullopt;
    }
    WeaponData data;
    // Cards are kept by slot until the list has been read, because entries may come in any order
    // while the store must follow slot order.
    std::array<std::optional<WeaponStoreCard>, kWeaponSlotCount> cards{};
    // A faulty entry is reported for its fault, not once more as a missing slot.
    std::array<bool, kWeaponSlotCount> named{};
    for (size_t i = 0; i < list->size(); ++i) {
        std::string where = fileName + ": weapons[" + std::to_string(i) + "]";
        // Marked before the entry is checked, so that one which then fails still counts as named.
        if (auto slot = NamedSlot((*list)[i])) named[static_cast<size_t>(*slot)] = true;
        std::optional<Entry> e = ReadEntry((*list)[i], where, errors);
        if (!e) continue;
        const auto n = static_cast<size_t>(e->stats.slot);
        // The first sound entry keeps the slot and a later one is reported. A faulty first entry
        // leaves the slot free, so its successor is not called a duplicate.
        if (data.bySlot[n]) {
            errors.push_back(where + " (" + e->stats.name + ").name: a second entry for this slot");
            continue;
        }
        data.bySlot[n] = std::move(e->stats);
        cards[n] = std::move(e->card);
    }
    // Going up by slot gives store item i the weapon of slot i + 2: MP5, slot 4, becomes item 2. A
    // gap would shift the later items, but a gap also means an error, and then the table is not
    // returned.
    for (int n = kFirstRequiredSlot; n <= kLastRequiredSlot; ++n) {
        const auto i = static_cast<size_t>(n);
        if (data.bySlot[i]) {
            if (cards[i]) data.store.push_back(*cards[i]);
            continue;
        }
        if (named[i]) continue;
        errors.push_back(fileName + ": weapons: no entry for " +
                         std::string(SlotName(static_cast<WeaponType>(n))));
    }
    if (errors.size() != before) return std::nullopt;
    return data;
}

WeaponData WeaponData::LoadOrDefaults(const std::string& path) {
    std::vector<std::string> errors;
    std::string text;
    std::optional<WeaponData> data;
    // The path also serves as the file name in messages. If reading fails, parsing is skipped and
    // `data` stays empty.
    if (ReadDataFile(path, path, text, errors)) data = Parse(text, path, errors);
    if (data) return *data;
    for (const std::string& e : errors) Log::Error(e);
    Log::Error(path + ": using the built-in weapons");
    return Defaults();
}

// These rows do not pass through Parse, so nothing checks them at run time: edits must keep to the
// limits that ReadEntry and ReadStoreCard enforce.
WeaponData WeaponData::Defaults() {
    // name, slot, damage, fireRate, automatic, clip, spare, reload, range, spread, zoom, pellets
    const WeaponStats table[] = {
        {"M1911", WeaponType::M1911, 25, 4.0f, false, 8, 48, 1.3f, 60.0f, 1.2f, 1.3f, 1},
        {"ShotGun", WeaponType::ShotGun, 12, 1.2f, false, 6, 30, 2.2f, 25.0f, 5.0f, 1.2f, 8},
        {"MP5", WeaponType::MP5, 18, 12.0f, true, 30, 120, 1.8f, 70.0f, 2.0f, 1.4f, 1},
        {"Ak47", WeaponType::Ak47, 30, 9.0f, true, 30, 120, 2.2f, 120.0f, 2.5f, 1.5f, 1},
        {"M4", WeaponType::M4, 26, 11.0f, true, 30, 150, 2.0f, 130.0f, 1.6f, 1.6f, 1},
        {"Sniper", WeaponType::Sniper, 100, 0.8f, false, 5, 25, 2.8f, 400.0f, 0.2f, 4.0f, 1},
        {"RocketLauncher", WeaponType::RocketLauncher, 200, 0.5f, false, 1, 6, 3.0f, 300.0f, 0.5f,
         1.5f, 1},
    };
    // name, slot, cash, gold, damage, fire rate, accuracy, ammo, zoom, range, owned
    const WeaponStoreCard cards[] = {
        {"M1911", WeaponType::M1911, 0, 0, 30, 45, 55, 25, 10, 20, true},
        {"ShotGun", WeaponType::ShotGun, 1500, 25, 70, 25, 30, 20, 10, 15, false},
        {"MP5", WeaponType::MP5, 3000, 40, 40, 85, 50, 70, 20, 35, false},
        {"Ak47", WeaponType::Ak47, 5000, 60, 60, 70, 45, 70, 25, 55, false},
        {"M4", WeaponType::M4, 8000, 90, 55, 80, 70, 80, 35, 60, false},
        {"Sniper", WeaponType::Sniper, 12000, 130, 95, 10, 95, 15, 100, 100, false},
        {"RocketLauncher", WeaponType::RocketLauncher, 20000, 200, 100, 5, 40, 5, 30, 75, false},
    };
    WeaponData data;
    for (const WeaponStats& s : table) data.bySlot[static_cast<size_t>(s.slot)] = s;
    // Copied as listed, unlike the stats, which are placed by their slot number. The card rows
    // must therefore stay in slot order without gaps.
    data.store.assign(std::begin(cards), std::end(cards));
    return data;
}

}  // namespace fc
