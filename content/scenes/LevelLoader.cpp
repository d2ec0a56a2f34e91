#include "content/scenes/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace fc {

namespace {

using Json = nlohmann::json;

// Collects messages while walking one file; every check reports and moves on,
// so a designer sees all faults of a file at once.
class LevelReader {
  public:
    LevelReader(const std::string& file, std::vector<std::string>& errors)
        : file_(file), errors_(errors) {}

    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back(file_ + ": " + path + ": " + message);
    }

    // The member `key` of `obj`; a missing required member is reported.
    // Reports members `obj` has beyond `known`: a misspelt optional field would
    // otherwise be dropped without a word and its default used.
    void OnlyKnown(const Json& obj, const std::string& path,
                   std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) Fail(path.empty() ? it.key() : path + "." + it.key(), "unknown field");
        }
    }

    const Json* Member(const Json& obj, const char* key, const std::string& path, bool required) {
        auto it = obj.find(key);
        if (it != obj.end()) return &*it;
        if (required) Fail(path, "missing field");
        return nullptr;
    }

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

    const Json* Array(const Json& obj, const char* key, const std::string& path,
                      bool required = true) {
        const Json* v = Member(obj, key, path, required);
        if (v == nullptr) return nullptr;
        if (!v->is_array()) {
            Fail(path, "expected an array");
            return nullptr;
        }
        return v;
    }

    void Number(const Json& obj, const char* key, const std::string& path, float& out,
                bool required) {
        const Json* v = Member(obj, key, path, required);
        if (v == nullptr) return;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Fail(path, "expected a number");
            return;
        }
        out = v->get<float>();
    }

    void Flag(const Json& obj, const char* key, const std::string& path, bool& out) {
        const Json* v = Member(obj, key, path, false);
        if (v == nullptr) return;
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

    // An array of `count` finite numbers (count 3 or 4; `allowShort` also takes 3 of 4).
    bool Numbers(const Json& v, const std::string& path, float* out, size_t count,
                 bool allowShort = false) {
        const bool sizeOk =
            v.is_array() && (v.size() == count || (allowShort && v.size() == count - 1));
        bool ok = sizeOk;
        for (size_t i = 0; ok && i < v.size(); ++i) {
            ok = v[i].is_number() && std::isfinite(v[i].get<double>());
        }
        if (!ok) {
            Fail(path, allowShort ? "expected an array of " + std::to_string(count - 1) + " or " +
                                        std::to_string(count) + " numbers"
                                  : "expected an array of " + std::to_string(count) + " numbers");
            return false;
        }
        for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
        return true;
    }

    void Position(const Json& obj, const char* key, const std::string& path, Vec3& out,
                  bool required = true) {
        const Json* v = Member(obj, key, path, required);
        if (v != nullptr) Numbers(*v, path, &out.x, 3);
    }

    void ReadPose(const Json& obj, const std::string& path, LevelData::Pose& out) {
        OnlyKnown(obj, path, {"position", "yaw"});
        Position(obj, "position", path + ".position", out.position);
        Number(obj, "yaw", path + ".yaw", out.yaw, false);
    }

    void ReadPoseMember(const Json& obj, const char* key, const std::string& path,
                        LevelData::Pose& out) {
        if (const Json* v = Object(obj, key, path)) ReadPose(*v, path, out);
    }

    void ReadSide(const Json& obj, const char* key, const std::string& path,
                  LevelData::CoverSide& out) {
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
        Position(v, "position", path + ".position", out.pose.position);
        Number(v, "yaw", path + ".yaw", out.pose.yaw, false);
        Number(v, "prorityIndex", path + ".prorityIndex", out.prorityIndex, true);
        Flag(v, "isSlideOffset", path + ".isSlideOffset", out.isSlideOffset);
        Flag(v, "isJump", path + ".isJump", out.isJump);
        ReadSide(v, "leftCover", path + ".leftCover", out.leftCover);
        ReadSide(v, "rightCover", path + ".rightCover", out.rightCover);
    }

    void ReadWaves(const Json& obj, const std::string& path, std::vector<int>& out) {
        const Json* v = Array(obj, "wavesEnemy", path);
        if (v == nullptr) return;
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& n = (*v)[i];
            const std::string at = path + "[" + std::to_string(i) + "]";
            if (!n.is_number_integer()) {
                Fail(at, "expected a whole number");
            } else if (n.get<int64_t>() < 0 || n.get<int64_t>() > 1000) {
                Fail(at, "expected 0 to 1000 soldiers, found " + n.dump());
            } else {
                out.push_back(n.get<int>());
            }
        }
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
        const Json* points = Array(v, "enemyPositions", path + ".enemyPositions");
        if (points == nullptr) return;
        if (points->empty()) Fail(path + ".enemyPositions", "expected at least one position");
        for (size_t i = 0; i < points->size(); ++i) {
            Vec3 p{0.0f};
            if (Numbers((*points)[i], path + ".enemyPositions[" + std::to_string(i) + "]", &p.x,
                        3)) {
                out.enemyPositions.push_back(p);
            }
        }
    }

    void ReadBox(const Json& v, const std::string& path, LevelData::Box& out) {
        if (!v.is_object()) {
            Fail(path, "expected an object");
            return;
        }
        OnlyKnown(v, path, {"name", "position", "size", "yaw", "color"});
        Text(v, "name", path + ".name", out.name);
        Position(v, "position", path + ".position", out.position);
        if (const Json* s = Member(v, "size", path + ".size", true)) {
            if (Numbers(*s, path + ".size", &out.size.x, 3) &&
                !(out.size.x > 0.0f && out.size.y > 0.0f && out.size.z > 0.0f)) {
                Fail(path + ".size", "every edge must be above 0");
            }
        }
        Number(v, "yaw", path + ".yaw", out.yaw, false);
        out.color = Vec4(0.7f, 0.7f, 0.7f, 1.0f);
        if (const Json* c = Member(v, "color", path + ".color", false))
            Numbers(*c, path + ".color", &out.color.x, 4, true);
    }

    template <class T, class ReadFn>
    void ReadList(const Json& obj, const char* key, const std::string& path, std::vector<T>& out,
                  bool required, ReadFn read) {
        const Json* list = Array(obj, key, path, required);
        if (list == nullptr) return;
        out.resize(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            read((*list)[i], path + "[" + std::to_string(i) + "]", out[i]);
    }

    void ReadGeometry(const Json& root, LevelData& out) {
        const Json* g = Object(root, "geometry", "geometry");
        if (g == nullptr) return;
        OnlyKnown(*g, "geometry", {"ground", "coverWalls", "buildings"});
        if (const Json* ground = Object(*g, "ground", "geometry.ground"))
            ReadBox(*ground, "geometry.ground", out.ground);
        auto box = [this](const Json& v, const std::string& p, LevelData::Box& b) {
            ReadBox(v, p, b);
        };
        ReadList(*g, "coverWalls", "geometry.coverWalls", out.coverWalls, false, box);
        ReadList(*g, "buildings", "geometry.buildings", out.buildings, false, box);
    }

    void ReadAll(const Json& root, LevelData& out) {
        OnlyKnown(
            root, "",
            {"name", "playerStart", "coverPoints", "waveManagers", "targetPoints", "geometry"});
        Text(root, "name", "name", out.name);
        ReadPoseMember(root, "playerStart", "playerStart", out.playerStart);
        ReadList(root, "coverPoints", "coverPoints", out.coverPoints, true,
                 [this](const Json& v, const std::string& p, LevelData::CoverPointData& c) {
                     ReadCoverPoint(v, p, c);
                 });
        ReadList(root, "waveManagers", "waveManagers", out.waveManagers, true,
                 [this](const Json& v, const std::string& p, LevelData::WaveManagerData& w) {
                     ReadWaveManager(v, p, w);
                 });
        ReadList(root, "targetPoints", "targetPoints", out.targetPoints, true,
                 [this](const Json& v, const std::string& p, LevelData::Pose& t) {
                     if (v.is_object())
                         ReadPose(v, p, t);
                     else
                         Fail(p, "expected an object");
                 });
        ReadGeometry(root, out);
    }

    // Checks between fields, once each field has been read.
    void CheckConsistency(const Json& root, const LevelData& level) {
        if (root.contains("coverPoints") && level.coverPoints.empty() &&
            root["coverPoints"].is_array()) {
            Fail("coverPoints", "expected at least one cover point");
        }
        if (root.contains("waveManagers") && root["waveManagers"].is_array() &&
            level.waveManagers.size() != level.coverPoints.size()) {
            Fail("waveManagers", "expected " + std::to_string(level.coverPoints.size()) +
                                     " entries (one per cover point), found " +
                                     std::to_string(level.waveManagers.size()));
        }
        CheckFirstPriority(level);
        CheckTargetPoints(root, level);
    }

    // The route starts 1 s after the scene; a point waits prorityIndex / 10 s
    // before it joins, so the first one must join before that second is up.
    void CheckFirstPriority(const LevelData& level) {
        if (level.coverPoints.empty()) return;
        auto first = std::min_element(
            level.coverPoints.begin(), level.coverPoints.end(),
            [](const auto& a, const auto& b) { return a.prorityIndex < b.prorityIndex; });
        if (first->prorityIndex >= 10.0f || first->prorityIndex < 0.0f) {
            std::ostringstream found;
            found << first->prorityIndex;
            Fail("coverPoints[" + std::to_string(first - level.coverPoints.begin()) +
                     "].prorityIndex",
                 "the smallest prorityIndex must be 0 or more and below 10 (the route starts after "
                 "1 s), found " +
                     found.str());
        }
    }

    // The air director flies cover point n's helicopter to targetPoints[n] and
    // its bombing runs (one per walking wave) to targetPoints[n + 1].
    void CheckTargetPoints(const Json& root, const LevelData& level) {
        if (!root.contains("targetPoints") || !root["targetPoints"].is_array()) return;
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

  private:
    const std::string& file_;
    std::vector<std::string>& errors_;
};

// Line and column (both from 1) of a byte offset into `text`.
std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its own exception prefix and position.
std::string ParserReason(const std::string& what) {
    size_t colon = what.find(": ", what.find("parse error"));
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string FileLabel(const std::string& path) {
    const std::string content = std::string(FC_CONTENT_DIR) + "/";
    if (path.rfind(content, 0) == 0) return path.substr(content.size());
    return path;
}

std::string StemOf(const std::string& label) {
    size_t slash = label.find_last_of('/');
    std::string base = slash == std::string::npos ? label : label.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

bool ParseLevelText(std::string_view text, const std::string& fileLabel, LevelData& out,
                    std::vector<std::string>& errors) {
    const size_t before = errors.size();
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and points just past the offending character.
        errors.push_back(fileLabel + ": malformed JSON at " +
                         LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                         ParserReason(e.what()));
        return false;
    }
    if (!root.is_object()) {
        errors.push_back(fileLabel + ": expected a JSON object at the top");
        return false;
    }
    LevelData level;
    level.sourceFile = fileLabel;
    level.name = StemOf(fileLabel);
    LevelReader reader(fileLabel, errors);
    reader.ReadAll(root, level);
    reader.CheckConsistency(root, level);
    if (errors.size() != before) return false;
    out = std::move(level);
    return true;
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::vector<std::string>& errors) {
    const std::string label = FileLabel(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(label + ": cannot open the file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelText(text.str(), label, out, errors);
}

bool LoadLevelFileOrLog(const std::string& path, LevelData& out) {
    std::vector<std::string> errors;
    if (LoadLevelFile(path, out, errors)) return true;
    for (const std::string& e : errors) Log::Error(e);
    Log::Error(FileLabel(path) + ": level not loaded; the mission cannot start");
    return false;
}

std::string LevelFilePath(std::string_view fileName) {
    return std::string(FC_CONTENT_DIR) + "/levels/" + std::string(fileName);
}

}  // namespace fc
