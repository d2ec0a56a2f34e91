/*
 * Reads a level file into LevelData and refuses it, with messages, when any rule is broken. Text
 * goes through ParseDataJson to ReadLevel, where one LevelReader first reads the fields, then
 * checks rules between fields, and last tests the navigation grid if nothing has failed so far.
 * Failure is not passed up field by field: each fault adds a line to the shared error list, and
 * ReadLevel compares the list's length with its length at the start. The caller's LevelData is
 * written only when the whole file has passed.
 */
#include "content/scenes/LevelLoader.h"

#include <algorithm>
#include <cfloat>
#include <exception>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "content/scenes/LevelBuilder.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace fc {

namespace {

using Json = nlohmann::json;

// The values a number field may take once read as a double. The checks run
// before the conversion to float, so nothing becomes infinity on the way.
struct Range {
    double low;
    double high;
    bool aboveLow;        // `low` itself is outside (box edges)
    const char* unit;     // appended to the limits in messages
    const char* wording;  // replaces "from low to high" when set
};

constexpr Range kCoordinate{-kLevelMaxCoordinate, kLevelMaxCoordinate, false, " m", nullptr};
// The lower limit itself is refused here, so a box with an edge of 0, which has no volume, does
// not load.
constexpr Range kEdge{0.0, kLevelMaxBoxEdge, true, " m", nullptr};
constexpr Range kYaw{-kLevelMaxYaw, kLevelMaxYaw, false, " degrees", nullptr};
constexpr Range kChannel{0.0, 1.0, false, "", nullptr};
constexpr Range kEnemyHealth{0.0, kLevelMaxEnemyHealth, true, "", nullptr};
constexpr Range kEnemyFireRate{kLevelMinEnemyFireRate, kLevelMaxEnemySeconds, false, " s", nullptr};
constexpr Range kEnemyDamage{0.0, kLevelMaxEnemyDamage, false, "", nullptr};
constexpr Range kEnemyReload{0.0, kLevelMaxEnemySeconds, false, " s", nullptr};
// The priority's own rule is checked with the whole route (CheckPriorities).
constexpr Range kAnyFloat{-FLT_MAX, FLT_MAX, false, "", "that fits a float"};

// Streams with the default six significant digits, so 0.05 appears as 0.05 and not as 0.050000.
// Longer values are rounded for display, which affects the messages and not the checks.
std::string Show(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// With kEdge the value 0 fails, because aboveLow asks for more than the limit; with kCoordinate
// the value -10000 passes, because there the limit is included.
bool InRange(double v, const Range& r) {
    return (r.aboveLow ? v > r.low : v >= r.low) && v <= r.high;  // false for NaN
}

// kEdge gives "above 0 and at most 10000 m" and kYaw gives "from -360 to 360 degrees". The unit
// brings its own leading space.
std::string Expected(const Range& r) {
    if (r.wording != nullptr) return r.wording;
    if (r.aboveLow) return "above " + Show(r.low) + " and at most " + Show(r.high) + r.unit;
    return "from " + Show(r.low) + " to " + Show(r.high) + r.unit;
}

// Indices in messages count from 0, as in the JSON array: the third cover point is coverPoints[2].
std::string At(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Collects messages while walking one file; every check reports and moves on,
// so a designer sees all faults of a file at once.
class LevelReader {
  public:
    // Both arguments are kept as references, so the label and the error list must outlive the
    // reader.
    LevelReader(const std::string& file, std::vector<std::string>& errors)
        : file_(file), errors_(errors) {}

    // ReadLevel recognises a bad file by the growth of this list, so a check that rejects a value
    // must report it here or the level would still load. A line reads like "levels/a.json:
    // geometry.ground.yaw: expected a number".
    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back(file_ + ": " + path + ": " + message);
    }

    // Reports members `obj` has beyond `known`: a misspelt optional field would
    // otherwise be dropped without a word and its default used.
    void OnlyKnown(const Json& obj, const std::string& path,
                   std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            // The top-level object is passed with an empty path, and its members are then named
            // without a leading dot.
            if (!found) Fail(path.empty() ? it.key() : path + "." + it.key(), "unknown field");
        }
    }

    // The member `key` of `obj`; a missing required member is reported.
    const Json* Member(const Json& obj, const char* key, const std::string& path, bool required) {
        // A member written as null counts as present, so it goes on to the kind check and is
        // reported there instead of being taken as left out. The pointer handed back refers into
        // the parsed document and lasts only as long as that does.
        auto it = obj.find(key);
        if (it != obj.end()) return &*it;
        if (required) Fail(path, "missing field");
        return nullptr;
    }

    // A null result means the member is absent or of the wrong kind. Whatever needed reporting has
    // been reported by then, so callers simply return.
    const Json* Object(const Json& obj, const char* key, const std::string& path,
                       bool required = true) {
        const Json* v = Member(obj, key, path, required);
        if (v == nullptr) return nullptr;
        if (!v->is_object()) {
            Fail(path, "expected an object");
            return nullptr;
        }
        return v;
    }

    // An array of at most `maxCount` entries.
    const Json* Array(const Json& obj, const char* key, const std::string& path, bool required,
                      size_t maxCount) {
        const Json* v = Member(obj, key, path, required);
        if (v == nullptr) return nullptr;
        if (!v->is_array()) {
            Fail(path, "expected an array");
            return nullptr;
        }
        // Refused before ReadList sizes its vector from the entry count, so a huge array in the
        // file does not lead to a huge allocation of level data.
        if (v->size() > maxCount) {
            Fail(path, "expected at most " + std::to_string(maxCount) + " entries, found " +
                           std::to_string(v->size()));
            return nullptr;
        }
        return v;
    }

    // True (with `out` set) when `v` is a number within `range`.
    bool Checked(const Json& v, const std::string& path, const Range& range, float& out) {
        if (!v.is_number()) {
            Fail(path, "expected a number");
            return false;
        }
        // The test is made on the double, and only a value that passed is narrowed to float. On
        // failure `out` keeps what it held, normally the default from LevelData.
        const double d = v.get<double>();
        if (!InRange(d, range)) {
            Fail(path, "expected a number " + Expected(range) + ", found " + Show(d));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    // `required` decides only whether absence is a fault; a member that is present is checked in
    // either case.
    void Number(const Json& obj, const char* key, const std::string& path, float& out,
                bool required, const Range& range) {
        if (const Json* v = Member(obj, key, path, required)) Checked(*v, path, range, out);
    }

    void Flag(const Json& obj, const char* key, const std::string& path, bool& out) {
        const Json* v = Member(obj, key, path, false);
        if (v == nullptr) return;
        // Numbers such as 0 and 1 are not taken as flags.
        if (!v->is_boolean()) {
            Fail(path, "expected true or false");
            return;
        }
        out = v->get<bool>();
    }

    void Text(const Json& obj, const char* key, const std::string& path, std::string& out) {
        const Json* v = Member(obj, key, path, false);
        if (v == nullptr) return;
        if (!v->is_string()) {
            Fail(path, "expected a text");
            return;
        }
        out = v->get<std::string>();
    }

    // An array of `count` numbers within `range` (count 3 or 4; `allowShort`
    // also takes 3 of 4). A number out of range is named by its index.
    bool Numbers(const Json& v, const std::string& path, float* out, size_t count,
                 const Range& range, bool allowShort = false) {
        // The shape and the kind of the entries are settled before anything is written. `out` must
        // point at `count` floats in a row; callers pass the first component of a Vec3 or Vec4.
        const bool sizeOk =
            v.is_array() && (v.size() == count || (allowShort && v.size() == count - 1));
        bool ok = sizeOk;
        for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
        if (!ok) {
            Fail(path, allowShort ? "expected an array of " + std::to_string(count - 1) + " or " +
                                        std::to_string(count) + " numbers"
                                  : "expected an array of " + std::to_string(count) + " numbers");
            return false;
        }
        // Checked stands to the left of && so that it still runs after an earlier entry has
        // failed. For a position of [0, 20000, 30000] both [1] and [2] are reported, and only the
        // first component is written.
        for (size_t i = 0; i < v.size(); ++i) ok = Checked(v[i], At(path, i), range, out[i]) && ok;
        return ok;
    }

    void Position(const Json& obj, const char* key, const std::string& path, Vec3& out) {
        if (const Json* v = Member(obj, key, path, true)) Numbers(*v, path, &out.x, 3, kCoordinate);
    }

    void ReadPose(const Json& obj, const std::string& path, LevelData::Pose& out) {
        OnlyKnown(obj, path, {"position", "yaw"});
        Position(obj, "position", path + ".position", out.position);
        // The yaw may be left out and then stays 0; the position may not.
        Number(obj, "yaw", path + ".yaw", out.yaw, false, kYaw);
    }

    void ReadPoseMember(const Json& obj, const char* key, const std::string& path,
                        LevelData::Pose& out) {
        if (const Json* v = Object(obj, key, path)) ReadPose(*v, path, out);
    }

    void ReadSide(const Json& obj, const char* key, const std::string& path,
                  LevelData::CoverSide& out) {
        // A side and its position are required even when its isAvailable is false, because the
        // builder creates an object for both sides regardless.
        const Json* v = Object(obj, key, path);
        if (v == nullptr) return;
        OnlyKnown(*v, path, {"position", "isAvailable", "isJump"});
        Position(*v, "position", path + ".position", out.position);
        Flag(*v, "isAvailable", path + ".isAvailable", out.isAvailable);
        Flag(*v, "isJump", path + ".isJump", out.isJump);
    }

    void ReadCoverPoint(const Json& v, const std::string& path, LevelData::CoverPointData& out) {
        if (!v.is_object()) {
            Fail(path, "expected an object");
            return;
        }
        OnlyKnown(v, path,
                  {"position", "yaw", "prorityIndex", "isSlideOffset", "isJump", "leftCover",
                   "rightCover"});
        // Position and yaw stand directly in the cover point's object, not in a nested pose, so
        // they are read one by one here instead of through ReadPose.
        Position(v, "position", path + ".position", out.pose.position);
        Number(v, "yaw", path + ".yaw", out.pose.yaw, false, kYaw);
        // Only the fit into a float is tested here. The true limit depends on which point has the
        // smallest value, which is not known until the whole route has been read.
        Number(v, "prorityIndex", path + ".prorityIndex", out.prorityIndex, true, kAnyFloat);
        Flag(v, "isSlideOffset", path + ".isSlideOffset", out.isSlideOffset);
        Flag(v, "isJump", path + ".isJump", out.isJump);
        ReadSide(v, "leftCover", path + ".leftCover", out.leftCover);
        ReadSide(v, "rightCover", path + ".rightCover", out.rightCover);
    }

    // One entry of wavesEnemy. Entry 0 is the helicopter wave: with 0 soldiers
    // no one arrives, so no kill ever calls the walking waves and the cover
    // point waits for ever.
    void ReadWave(const Json& n, const std::string& at, bool first, std::vector<int>& out) {
        // A number written with a decimal point is refused even when its fraction is zero: 5.0 is
        // parsed as a floating-point number.
        if (!n.is_number_integer()) {
            Fail(at, "expected a whole number");
            return;
        }
        // The parser stores whole numbers of 0 and up as unsigned, so they are compared as
        // unsigned. Read as int64, 18446744073709551615 would become -1, slip under the limit and,
        // being unsigned, also miss the test for negatives below.
        const bool tooLarge = n.is_number_unsigned() ? n.get<uint64_t>() > kLevelMaxSoldiersPerWave
                                                     : n.get<int64_t>() > kLevelMaxSoldiersPerWave;
        if (tooLarge || (!n.is_number_unsigned() && n.get<int64_t>() < 0)) {
            Fail(at, "expected 0 to " + std::to_string(kLevelMaxSoldiersPerWave) +
                         " soldiers, found " + n.dump());
        } else if (first && n.get<int64_t>() == 0) {
            Fail(at, "expected 1 to " + std::to_string(kLevelMaxSoldiersPerWave) +
                         " soldiers in the first wave, found 0 (it comes by helicopter; "
                         "an empty one never arrives and the cover point is never cleared)");
        } else {
            // Only values from 0 to kLevelMaxSoldiersPerWave get this far, so the conversion to
            // int loses nothing. A rejected entry is not added, which leaves the list shorter than
            // the file's, but the reported fault already keeps the level from loading.
            out.push_back(static_cast<int>(n.get<int64_t>()));
        }
    }

    void ReadWaves(const Json& obj, const std::string& path, std::vector<int>& out) {
        const Json* v = Array(obj, "wavesEnemy", path, true, kLevelMaxWaves);
        if (v == nullptr) return;
        // The first-wave rule goes by the index in the file. With [0, 5] entry 0 is reported; with
        // [5, 0] both are accepted, since later waves may be empty.
        for (size_t i = 0; i < v->size(); ++i) ReadWave((*v)[i], At(path, i), i == 0, out);
        if (v->empty()) Fail(path, "expected at least one wave");
    }

    void ReadWaveManager(const Json& v, const std::string& path, LevelData::WaveManagerData& out) {
        if (!v.is_object()) {
            Fail(path, "expected an object");
            return;
        }
        OnlyKnown(v, path, {"wavesEnemy", "spawnPoint", "enemyPositions"});
        ReadWaves(v, path + ".wavesEnemy", out.wavesEnemy);
        ReadPoseMember(v, "spawnPoint", path + ".spawnPoint", out.spawnPoint);
        const std::string at = path + ".enemyPositions";
        const Json* points = Array(v, "enemyPositions", at, true, kLevelMaxEnemyPositions);
        if (points == nullptr) return;
        if (points->empty()) Fail(at, "expected at least one position");
        for (size_t i = 0; i < points->size(); ++i) {
            Vec3 p{0.0f};
            // Only a position whose three numbers all passed is added, so no half-read point
            // enters the list.
            if (Numbers((*points)[i], At(at, i), &p.x, 3, kCoordinate))
                out.enemyPositions.push_back(p);
        }
    }

    void ReadLook(const Json& box, const std::string& path, LevelData::Look& out) {
        const Json* v = Member(box, "look", path, false);
        if (v == nullptr) return;
        if (!v->is_string()) {
            Fail(path, "expected a text");
            return;
        }
        // The texts are matched exactly, capitals included. A new look needs an entry here, its
        // word in the message below and a case in the builder's StyleOf, which otherwise draws it
        // as a concrete wall.
        static constexpr std::pair<const char*, LevelData::Look> kLooks[] = {
            {"plain", LevelData::Look::Plain},
            {"sandbags", LevelData::Look::Sandbags},
            {"crates", LevelData::Look::Crates},
            {"concrete", LevelData::Look::Concrete},
            {"wreck", LevelData::Look::Wreck}};
        const std::string name = v->get<std::string>();
        for (const auto& [text, look] : kLooks) {
            if (name == text) {
                out = look;
                return;
            }
        }
        Fail(path, "expected plain, sandbags, crates, concrete or wreck");
    }

    void ReadBox(const Json& v, const std::string& path, LevelData::Box& out) {
        if (!v.is_object()) {
            Fail(path, "expected an object");
            return;
        }
        OnlyKnown(v, path, {"name", "look", "position", "size", "yaw", "color"});
        Text(v, "name", path + ".name", out.name);
        ReadLook(v, path + ".look", out.look);
        Position(v, "position", path + ".position", out.position);
        if (const Json* s = Member(v, "size", path + ".size", true))
            Numbers(*s, path + ".size", &out.size.x, 3, kEdge);
        Number(v, "yaw", path + ".yaw", out.yaw, false, kYaw);
        // Set before the colour is read, as it replaces the white that Box starts with. A box
        // without a colour is drawn in this grey, and a colour of three numbers overwrites red,
        // green and blue while alpha stays 1.
        out.color = Vec4(0.7f, 0.7f, 0.7f, 1.0f);
        if (const Json* c = Member(v, "color", path + ".color", false))
            Numbers(*c, path + ".color", &out.color.x, 4, kChannel, true);
    }

    template <class T, class ReadFn>
    void ReadList(const Json& obj, const char* key, const std::string& path, std::vector<T>& out,
                  bool required, size_t maxCount, ReadFn read) {
        const Json* list = Array(obj, key, path, required, maxCount);
        if (list == nullptr) return;
        // Sized up front, so entry i of the vector is entry i of the file even when that entry is
        // faulty. The later checks rely on this when they compare counts and name a cover point by
        // its index.
        out.resize(list->size());
        for (size_t i = 0; i < list->size(); ++i) read((*list)[i], At(path, i), out[i]);
    }

    void ReadGeometry(const Json& root, LevelData& out) {
        const Json* g = Object(root, "geometry", "geometry");
        if (g == nullptr) return;
        OnlyKnown(*g, "geometry", {"ground", "coverWalls", "buildings"});
        // The ground is required, while the two lists below may be left out and are then empty.
        if (const Json* ground = Object(*g, "ground", "geometry.ground"))
            ReadBox(*ground, "geometry.ground", out.ground);
        auto box = [this](const Json& v, const std::string& p, LevelData::Box& b) {
            ReadBox(v, p, b);
        };
        ReadList(*g, "coverWalls", "geometry.coverWalls", out.coverWalls, false, kLevelMaxBoxes,
                 box);
        ReadList(*g, "buildings", "geometry.buildings", out.buildings, false, kLevelMaxBoxes, box);
    }

    void OptionalNumber(const Json& obj, const char* key, const std::string& path,
                        std::optional<float>& out, const Range& range) {
        // The value is read into a local first, so the optional stays unset when the member is
        // absent or rejected. An unset field means that the shipped tuning applies.
        float value = 0.0f;
        if (const Json* v = Member(obj, key, path, false); v && Checked(*v, path, range, value))
            out = value;
    }

    // A whole number from `low` to `high`, checked before it becomes an int.
    void OptionalWhole(const Json& obj, const char* key, const std::string& path,
                       std::optional<int>& out, int low, int high) {
        const Json* v = Member(obj, key, path, false);
        if (v == nullptr) return;
        // Decided first, because the conversions below may only run on a number; for a text or a
        // fraction the && stops before them and the member is reported.
        const bool whole = v->is_number_integer();
        // Whole numbers of 0 and up are read as unsigned: a uint64 above
        // int64's range must not wrap on the way to the check.
        const bool inRange = whole && (v->is_number_unsigned()
                                           ? v->get<uint64_t>() <= static_cast<uint64_t>(high) &&
                                                 static_cast<int64_t>(v->get<uint64_t>()) >= low
                                           : v->get<int64_t>() >= low && v->get<int64_t>() <= high);
        if (!inRange) {
            Fail(path, "expected a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ", found " + v->dump());
            return;
        }
        // The value is known to lie between `low` and `high` here, so it passes through int64 to
        // int unchanged.
        out = static_cast<int>(v->get<int64_t>());
    }

    void ReadEnemy(const Json& root, LevelData::EnemyTuning& out) {
        // The whole member is optional. Without it the fields of EnemyTuning stay unset and its
        // Empty() returns true.
        const Json* e = Object(root, "enemy", "enemy", false);
        if (e == nullptr) return;
        OnlyKnown(*e, "enemy",
                  {"health", "fireRate", "damage", "ammoSize", "clipSize", "reloadTime"});
        OptionalNumber(*e, "health", "enemy.health", out.health, kEnemyHealth);
        OptionalNumber(*e, "fireRate", "enemy.fireRate", out.fireRate, kEnemyFireRate);
        OptionalNumber(*e, "damage", "enemy.damage", out.damage, kEnemyDamage);
        OptionalWhole(*e, "ammoSize", "enemy.ammoSize", out.ammoSize, 1, kLevelMaxEnemyRounds);
        OptionalWhole(*e, "clipSize", "enemy.clipSize", out.clipSize, 0, kLevelMaxEnemyRounds);
        OptionalNumber(*e, "reloadTime", "enemy.reloadTime", out.reloadTime, kEnemyReload);
    }

    void ReadAll(const Json& root, LevelData& out) {
        // These names must stay in step with the reads below: a field that is read but not listed
        // would be reported as unknown, and one that is listed but not read would be dropped
        // silently.
        OnlyKnown(root, "",
                  {"name", "playerStart", "coverPoints", "waveManagers", "targetPoints", "enemy",
                   "geometry"});
        Text(root, "name", "name", out.name);
        ReadPoseMember(root, "playerStart", "playerStart", out.playerStart);
        ReadList(root, "coverPoints", "coverPoints", out.coverPoints, true, kLevelMaxCoverPoints,
                 [this](const Json& v, const std::string& p, LevelData::CoverPointData& c) {
                     ReadCoverPoint(v, p, c);
                 });
        ReadList(root, "waveManagers", "waveManagers", out.waveManagers, true, kLevelMaxCoverPoints,
                 [this](const Json& v, const std::string& p, LevelData::WaveManagerData& w) {
                     ReadWaveManager(v, p, w);
                 });
        ReadList(root, "targetPoints", "targetPoints", out.targetPoints, true,
                 kLevelMaxTargetPoints,
                 [this](const Json& v, const std::string& p, LevelData::Pose& t) {
                     if (v.is_object())
                         ReadPose(v, p, t);
                     else
                         Fail(p, "expected an object");
                 });
        ReadEnemy(root, out.enemy);
        ReadGeometry(root, out);
    }

    // Checks between fields, once each field has been read.
    void CheckConsistency(const Json& root, const LevelData& level) {
        // Asks the document and not the vector, because the vector is also empty when the member
        // is missing or of the wrong kind, and those faults have already been reported.
        const bool pointsListed = IsArray(root, "coverPoints");
        if (pointsListed && level.coverPoints.empty()) {
            Fail("coverPoints", "expected at least one cover point");
        }
        if (pointsListed && IsArray(root, "waveManagers") &&
            level.waveManagers.size() != level.coverPoints.size()) {
            Fail("waveManagers", "expected " + std::to_string(level.coverPoints.size()) +
                                     " entries (one per cover point), found " +
                                     std::to_string(level.waveManagers.size()));
        }
        CheckPriorities(level);
        if (IsArray(root, "targetPoints")) CheckTargetPoints(level);
    }

    // The navigation mesh is built from the boxes when the level starts; a
    // level too large or too tall for its grid is refused now, while the file
    // can still be named, instead of playing without navigation.
    void CheckNavigationGrid(const LevelData& level) {
        // Starts inside out, so the first corner replaces both limits. The ground is always
        // measured, so there is at least one box.
        Vec3 low(FLT_MAX);
        Vec3 high(-FLT_MAX);
        auto take = [&](const LevelData::Box& box) {
            // The same yaw about the same axis as the builder gives the box object, so the extent
            // measured is that of the colliders.
            const Quat turn = AngleAxis(box.yaw, kUp);
            for (int i = 0; i < 8; ++i) {
                // Each of the three low bits of i picks the side along one axis: i = 5 is binary
                // 101 and gives (0.5, -0.5, 0.5).
                const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                  (i & 4) ? 0.5f : -0.5f);
                // Scaled, then turned, then moved, as the object's transform does it. A box of 2 x
                // 1 x 4 m with yaw 90 therefore spans 4 m along x and 2 m along z.
                const Vec3 p = box.position + turn * (corner * box.size);
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        };
        take(level.ground);
        for (const LevelData::Box& b : level.coverWalls) take(b);
        for (const LevelData::Box& b : level.buildings) take(b);
        // An empty text means the grid can be built. The settings are the ones BuildTree gives the
        // level's NavMeshSurface, so the check and the later build work from the same agent size
        // and resolution.
        const std::string fault = NavMesh::CheckGrid(low, high, LevelNavMeshSettings());
        if (!fault.empty()) {
            Fail("geometry", "no navigation mesh can be built for it: " + fault + "; it spans " +
                                 Show(high.x - low.x) + " x " + Show(high.z - low.z) + " m, " +
                                 Show(high.y - low.y) + " m high");
        }
    }

  private:
    static bool IsArray(const Json& root, const char* key) {
        auto it = root.find(key);
        return it != root.end() && it->is_array();
    }

    // A point joins the route prorityIndex / 10 s after the scene starts; the
    // route starts after 1 s. The first one must have joined by then, or the
    // route is empty. A later one that joins only once the player has left the
    // point before it is never visited: within 10 s of the start no point can
    // have been cleared yet (its helicopter wave is still on its way), so every
    // point must join by then.
    void CheckPriorities(const LevelData& level) {
        if (level.coverPoints.empty()) return;
        // The first point of the route is the one with the smallest priority, wherever it stands
        // in the file. Among equal values the earliest entry is chosen, and the others fall under
        // the wider limit.
        auto first = std::min_element(
            level.coverPoints.begin(), level.coverPoints.end(),
            [](const auto& a, const auto& b) { return a.prorityIndex < b.prorityIndex; });
        for (auto it = level.coverPoints.begin(); it != level.coverPoints.end(); ++it) {
            const float p = it->prorityIndex;
            // With priorities 30, 5 and 99 the second point must stay below 10 and the others
            // below 100, so all pass. With 12 and 30 the first one fails, as it would join only
            // after 1.2 s.
            const double end = it == first ? kLevelFirstPriorityEnd : kLevelPriorityEnd;
            if (p >= 0.0f && p < end) continue;
            const std::string at =
                At("coverPoints", static_cast<size_t>(it - level.coverPoints.begin())) +
                ".prorityIndex";
            if (it == first) {
                Fail(at,
                     "the smallest prorityIndex must be 0 or more and below 10 (the route starts "
                     "after 1 s), found " +
                         Show(p));
            } else if (p < 0.0f) {
                Fail(at, "expected 0 or more and below 100, found " + Show(p));
            } else {
                Fail(at, "expected 0 or more and below 100, found " + Show(p) +
                             ": the point would join the route " + Show(p / 10.0) +
                             " s after the scene starts, and be missed if the player has left "
                             "the point before it by then");
            }
        }
    }

    // The air director flies cover point n's helicopter to targetPoints[n] and
    // its bombing runs (one per walking wave) to targetPoints[n + 1].
    void CheckTargetPoints(const LevelData& level) {
        // Finds the highest index that will be used, plus one. Two managers with 1 and 2 waves
        // need 1 entry for n = 0 and 3 for n = 1, so 3 in all. Further walking waves add nothing,
        // as they share the same target.
        size_t needed = 0;
        for (size_t n = 0; n < level.waveManagers.size(); ++n) {
            const size_t waves = level.waveManagers[n].wavesEnemy.size();
            if (waves >= 1) needed = std::max(needed, n + 1);
            if (waves >= 2) needed = std::max(needed, n + 2);
        }
        if (level.targetPoints.size() < needed) {
            Fail("targetPoints", "expected at least " + std::to_string(needed) +
                                     " entries for the air attacks of the wave managers, found " +
                                     std::to_string(level.targetPoints.size()));
        }
    }

    const std::string& file_;
    std::vector<std::string>& errors_;
};

std::string FileLabel(const std::string& path) {
    const std::string content = std::string(FC_CONTENT_DIR) + "/";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix. A path outside the content directory is shown in full.
    if (path.rfind(content, 0) == 0) return path.substr(content.size());
    return path;
}

// "levels/ridge.east.json" becomes "ridge.east": only the last dot ends the name, and dots in
// directory names do not count, as the directory is cut off first.
std::string StemOf(const std::string& label) {
    size_t slash = label.find_last_of('/');
    std::string base = slash == std::string::npos ? label : label.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Reads and checks a parsed document; false when any field is at fault.
bool ReadLevel(const Json& root, const std::string& fileLabel, LevelData& out,
               std::vector<std::string>& errors) {
    // The list may already hold messages from other files, so success is judged by growth and not
    // by emptiness.
    const size_t before = errors.size();
    if (!root.is_object()) {
        errors.push_back(fileLabel + ": expected a JSON object at the top");
        return false;
    }
    LevelData level;
    level.sourceFile = fileLabel;
    // Set before reading, so the file's own "name" replaces it when given. A name given as an
    // empty text replaces it too, and the builder then calls the object "Level".
    level.name = StemOf(fileLabel);
    LevelReader reader(fileLabel, errors);
    reader.ReadAll(root, level);
    reader.CheckConsistency(root, level);
    // Run only on a file without faults, because rejected or missing fields still hold their
    // defaults and the measured extent would then not be that of the file.
    if (errors.size() == before) reader.CheckNavigationGrid(level);
    if (errors.size() != before) return false;
    out = std::move(level);
    return true;
}

}  // namespace

bool ParseLevelText(std::string_view text, const std::string& fileLabel, LevelData& out,
                    std::vector<std::string>& errors) {
    try {
        Json root;
        // The second step needs a parsed document, so it is skipped when parsing reports failure.
        return ParseDataJson(text, fileLabel, root, errors) &&
               ReadLevel(root, fileLabel, out, errors);
    } catch (const std::exception& e) {
        // The reader checks every kind before it converts; this is the last
        // guard (allocation failures included) so that no file ends the game.
        errors.push_back(fileLabel + ": cannot be read: " + e.what());
        return false;
    }
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::vector<std::string>& errors) {
    const std::string label = FileLabel(path);
    std::string text;
    // ReadDataFile gets the full path and the shortened label, and the label alone goes on into
    // the messages and into LevelData::sourceFile.
    return ReadDataFile(path, label, text, errors) && ParseLevelText(text, label, out, errors);
}

bool CheckLevelFile(const std::string& path, std::vector<std::string>& errors) {
    LevelData data;
    const size_t before = errors.size();
    if (LoadLevelFile(path, data, errors)) return true;
    // Makes sure that a result of false comes with at least one message added by this call, even
    // if the list was not empty before.
    if (errors.size() == before) errors.push_back(path + ": not a playable level");
    return false;
}

bool LoadLevelFileOrLog(const std::string& path, LevelData& out) {
    std::vector<std::string> errors;
    if (LoadLevelFile(path, out, errors)) return true;
    // The messages are logged one by one, then a closing line states what the failure means for
    // the game.
    for (const std::string& e : errors) Log::Error(e);
    Log::Error(FileLabel(path) + ": level not loaded; the mission cannot start");
    return false;
}

// `fileName` includes its extension, and nothing here looks whether the file exists. The result
// starts with the content directory, so FileLabel shortens it again to "levels/" and the name.
std::string LevelFilePath(std::string_view fileName) {
    return std::string(FC_CONTENT_DIR) + "/levels/" + std::string(fileName);
}

}  // namespace fc
