/*
 * Boils the state of a running world down to one 64-bit number. StateHash passes a single Fnv1a
 * through the clock, the random generator, the object trees, the fighters and the mission, and
 * each helper appends to what is already in it. Order counts as much as content: moving, adding or
 * dropping one Add gives another number for the same state, so hashes compare only between runs
 * that use the same sequence.
 */
#include "content/scenes/StateHash.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "game/air/AircraftController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"

namespace fc {

namespace {

// Each byte is XORed in before the multiplication, which wraps modulo 2^64. Nothing here marks
// where one value ends and the next begins; the counts and flags added by the callers do that.
class Fnv1a {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    // The bit pattern of a plain value (a float's bits, not its text).
    template <class T>
    void Add(const T& value) {
        // Padding bytes would be hashed too, so pass only types without padding. Equal floats with
        // different bits count as different, as 0.0f and -0.0f do.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bits[sizeof(T)];
        std::memcpy(bits, &value, sizeof(T));
        Bytes(bits, sizeof(T));
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Quat q) {
        Add(q.w);
        Add(q.x);
        Add(q.y);
        Add(q.z);
    }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void AddTree(Fnv1a& h, const GameObject& o) {
    h.Add(o.ActiveSelf());
    h.Add(o.transform.LocalPosition());
    h.Add(o.transform.LocalRotation());
    h.Add(o.transform.LocalScale());
    // The count fixes the tree's shape: a root with children A and B feeds counts 2, 0, 0, while a
    // root whose child A holds B feeds 1, 1, 0.
    h.Add(o.transform.Children().size());
    for (const Transform* child : o.transform.Children()) AddTree(h, child->Owner());
}

void AddObjects(Fnv1a& h, World& world) {
    std::vector<SceneId> scenes = {SceneManager::kKeptScene};
    for (const SceneInfo& s : world.Scenes().LoadedScenes()) {
        // The kept scene already heads the list, so its roots must not be taken a second time.
        if (s.id != SceneManager::kKeptScene) scenes.push_back(s.id);
    }
    std::vector<GameObject*> roots;
    for (SceneId id : scenes) world.RootsOf(id, roots);
    h.Add(roots.size());
    for (const GameObject* root : roots) AddTree(h, *root);
}

void AddFighters(Fnv1a& h, const World& world) {
    std::vector<Kestrion_AIController*> soldiers;
    world.FindAll(soldiers, true);
    h.Add(soldiers.size());
    for (const Kestrion_AIController* s : soldiers) {
        h.Add(s->life.currentHealth);
        h.Add(s->life.isDead);
        h.Add(s->state);
        h.Add(s->commandoState);
    }
    std::vector<AircraftController*> aircraft;
    world.FindAll(aircraft, true);
    h.Add(aircraft.size());
    for (const AircraftController* a : aircraft) {
        h.Add(a->type);
        h.Add(a->currentState);
        h.Add(a->currentSoldier);
        h.Add(a->isDone);
        h.Add(a->GetTransform().Position());
    }
    std::vector<KitWeapon*> weapons;
    world.FindAll(weapons, true);
    h.Add(weapons.size());
    for (const KitWeapon* w : weapons) {
        h.Add(w->bulletsLeft);
        h.Add(w->ammo);
    }
}

void AddMission(Fnv1a& h) {
    const GameController* gc = GameController::Instance();
    h.Add(gc != nullptr);
    if (gc == nullptr) return;
    if (const KitPlayer* player = gc->fpsPlayer.Get()) {
        h.Add(player->hitPoints);
        h.Add(player->GetTransform().Position());
    }
    const LevelHandler* level = gc->currentLevel.Get();
    h.Add(level != nullptr);
    if (level == nullptr) return;
    h.Add(level->levelKilledEnemies);
    h.Add(level->headShotKilled);
    h.Add(level->currentWaveIndex);
    for (const Handle<WavesManager>& w : level->wavesManagers) {
        // An empty slot still adds its false flag, so {empty, wave} and {wave, empty} feed
        // different bytes.
        h.Add(static_cast<bool>(w));
        if (!w) continue;
        h.Add(w->currentWave);
        h.Add(w->totalKilledEnemy);
        h.Add(w->remainingEnemies);
    }
}

}  // namespace

uint64_t StateHash(World& world) {
    Fnv1a h;
    h.Add(world.GetTime().frameCount);
    h.Add(world.GetTime().gameTime);
    std::ostringstream random;
    random << world.random.Engine();
    const std::string state = random.str();
    h.Bytes(state.data(), state.size());
    AddObjects(h, world);
    AddFighters(h, world);
    AddMission(h);
    return h.Value();
}

std::string StateHashLine(uint64_t hash) {
    // The text takes 12 characters, the digits 16 and the terminator 1: 29 of the 40 bytes.
    char line[40];
    std::snprintf(line, sizeof line, "State hash: %016llx", static_cast<unsigned long long>(hash));
    return line;
}

}  // namespace fc
