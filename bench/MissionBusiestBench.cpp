// The busiest moment of mission 1: a squad of twelve soldiers from the
// game's own template firing at the player, the level's helicopter dropping
// its commandos, a jet's bomb going off among the squad with its debris and
// fading light, and three soldiers killed into ragdolls (the bomb's and the
// player's head shots), with every system of the gameplay scene running.
// The squad stands where the bomb falls, found by a rehearsal of the same
// play without it; their range is widened to reach the player from there.
//
// Each iteration is one frame of the same four seconds of play, timed alone
// (the checks between frames are not) by the CPU time of the thread, so a
// busy machine's other work does not land in the worst frame. The set-up
// watches the window and ends the case with an error when any part of the
// moment is missing from it. Allocations are counted over steady frames,
// those in which no object appears or goes; frames with spawns and
// removals are counted apart (spawnFrames) and timed with the rest: max_us
// is the worst of all the window's frames, steady_max_us that of the steady ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/FrameTimes.h"
#include "bench/GameplayBenchWorld.h"
#include "content/templates/EnemySoldier.h"
#include "content/templates/EnemySoldierTuning.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "game/air/AircraftCR.h"
#include "game/air/AircraftController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/enemies/Kestrion_ExplosionObject.h"
#include "game/enemies/Kestrion_FlashLight.h"
#include "game/enemies/Kestrion_RagdollManager.h"
#include "game/kit/KitExplosive.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"

namespace {

using fc::Kestrion_AIController;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWindowFrames = 240;
constexpr int kSquad = 12;
constexpr int kKills = 3;
// Play before the window. The level's first helicopter drop, asked for as
// the scene starts, lowers its first commando about 9.6 s in; the jet run,
// asked for at kJetCall, lets its bomb go off about 5 s later.
constexpr double kJetCall = 5.6;
constexpr double kWindowStart = 9.5;
constexpr double kSquadSpacing = 1.5;  // metres between neighbours in a rank
// Frames of the window at which the player's shots kill a soldier, unless
// the bomb has already killed enough.
constexpr int kKillFrames[kKills] = {30, 110, 190};

// What the window held, gathered between frames.
struct WindowWatch {
    int commandosDropped = 0;    // commandos that appeared in the window
    int commandoFallFrames = 0;  // frames with a commando on the rope
    int bombsDetonated = 0;
    int blastFrames = 0;   // frames with a fading blast light lit
    int debrisFrames = 0;  // frames with a debris burst in play
    int killed = 0;        // squad soldiers dead in the window
    int squadFiring = 0;   // squad soldiers that fired in the window
    int ragdolls = 0;      // ragdolls seen at the end of the window
};

class BusiestMoment {
  public:
    explicit BusiestMoment(fc::World& world) : world_(world), driver_(world) {}

    // The squad stands around `blast`. False with `why` when the scene is
    // not as the moment needs it.
    bool Build(fc::Vec3 blast, std::string& why) {
        fc::GameController& gc = fc::bench::LoadGameplayScene(world_, driver_, kFrame);
        if (!gc.fpsPlayer || !gc.FPSMAIN) return Fail(why, "no player in the gameplay scene");
        gc.fpsPlayer->hitPoints = 1.0e12f;  // the fight goes on for the whole window
        // The walking waves stay out: the squad below are the soldiers on foot.
        fc::bench::HoldBackWalkingWaves(gc);
        fc::AircraftCR* air = fc::AircraftCR::Instance();
        if (air == nullptr) return Fail(why, "no air-attack director");
        PlaceSquad(blast);
        driver_.RunSeconds(kJetCall, kFrame);
        air->Attack();
        driver_.RunSeconds(kWindowStart - kJetCall, kFrame);
        return true;
    }

    // One frame of the window; the scheduled kill is the player's shot of
    // that frame, so it is timed with it.
    void Frame(int index) {
        for (int k = 0; k < kKills; ++k) {
            if (index == kKillFrames[k] && watch_.killed + pendingKills_ < k + 1) KillOne();
        }
        world_.Frame(kFrame);
    }

    // Between frames: what is going on.
    void Observe() {
        ais_.clear();
        world_.FindAll(ais_);
        for (Kestrion_AIController* ai : ais_) {
            if (ai->enemyType != Kestrion_AIController::Type::Commando) continue;
            if (std::find(commandos_.begin(), commandos_.end(), ai) == commandos_.end()) {
                commandos_.push_back(ai);
                ++watch_.commandosDropped;
            }
        }
        bool falling = false;
        for (Kestrion_AIController* ai : ais_) {
            falling |= ai->enemyType == Kestrion_AIController::Type::Commando &&
                       ai->commandoState == Kestrion_AIController::CommandoState::Fall;
        }
        watch_.commandoFallFrames += falling ? 1 : 0;
        explosives_.clear();
        world_.FindAll(explosives_);
        for (fc::KitExplosive* e : explosives_) {
            if (!e->IsDetonated()) continue;
            if (std::find(detonated_.begin(), detonated_.end(), e) == detonated_.end()) {
                detonated_.push_back(e);
                ++watch_.bombsDetonated;
            }
        }
        lights_.clear();
        world_.FindAll(lights_);
        watch_.blastFrames += lights_.empty() ? 0 : 1;
        bursts_.clear();
        world_.FindAll(bursts_);
        watch_.debrisFrames += bursts_.empty() ? 0 : 1;
        int dead = 0;
        for (const fc::Handle<Kestrion_AIController>& h : squad_) {
            const Kestrion_AIController* ai = h.Get();
            if (ai == nullptr || ai->life.isDead) ++dead;
        }
        watch_.killed = dead;
        pendingKills_ = 0;
    }

    // After the window.
    void Finish() {
        int firing = 0;
        for (size_t i = 0; i < squad_.size(); ++i) {
            const Kestrion_AIController* ai = squad_[i].Get();
            if (ai != nullptr && ai->currentAmmo != ammoAtStart_[i]) ++firing;
        }
        watch_.squadFiring = firing;
        std::vector<fc::Kestrion_RagdollManager*> ragdolls;
        world_.FindAll(ragdolls);
        watch_.ragdolls = static_cast<int>(ragdolls.size());
    }

    void MarkWindowStart() {
        ammoAtStart_.clear();
        for (const fc::Handle<Kestrion_AIController>& h : squad_) {
            const Kestrion_AIController* ai = h.Get();
            ammoAtStart_.push_back(ai != nullptr ? ai->currentAmmo : -1);
        }
        ais_.reserve(64);
        commandos_.reserve(16);
        explosives_.reserve(16);
        detonated_.reserve(16);
        lights_.reserve(16);
        bursts_.reserve(16);
        ais_.clear();
        world_.FindAll(ais_);
        for (Kestrion_AIController* ai : ais_) {
            if (ai->enemyType == Kestrion_AIController::Type::Commando) commandos_.push_back(ai);
        }
    }

    // Empty when the window held the whole moment, else what it lacked.
    std::string Missing() const {
        std::string m;
        auto need = [&m](bool ok, const char* what) {
            if (!ok) m += m.empty() ? what : std::string("; ") + what;
        };
        need(squad_.size() == static_cast<size_t>(kSquad), "a squad of twelve");
        need(watch_.squadFiring >= kSquad - kKills, "the squad firing");
        need(watch_.commandosDropped > 0 && watch_.commandoFallFrames > 0, "commandos dropping");
        need(watch_.bombsDetonated > 0, "the bomb going off");
        need(watch_.blastFrames > 0, "the blast light");
        need(watch_.debrisFrames > 0, "debris");
        need(watch_.killed >= kKills, "three soldiers killed");
        need(watch_.ragdolls >= kKills, "their ragdolls");
        return m;
    }

    const WindowWatch& Watch() const { return watch_; }

  private:
    static bool Fail(std::string& why, const char* what) {
        why = what;
        return false;
    }

    // Twelve soldiers in two ranks of six around the blast point, facing the
    // player and firing from the first frame. The bomb falls far beyond the
    // player's first cover, so their range is widened to reach it.
    void PlaceSquad(fc::Vec3 blast) {
        fc::EnemySoldierTuning tuning = fc::LoadEnemySoldierTuningOrDefaults(
            std::string(FC_CONTENT_DIR) + "/data/enemy_soldier.json");
        tuning.ammoSize = 1000000;  // keep them firing
        tuning.bulletRange = 200.0f;
        static const fc::Template ragdoll = fc::MakeEnemyRagdollTemplate(60.0f);
        static fc::Template soldier = fc::MakeEnemySoldierTemplate(&ragdoll, tuning);
        for (int i = 0; i < kSquad; ++i) {
            const float x = static_cast<float>(kSquadSpacing * (i % 6 - 2.5));
            const float z = i < 6 ? -2.0f : 2.0f;
            const fc::Vec3 at(blast.x + x, 0.0f, blast.z + z);
            fc::GameObject& o =
                world_.Instantiate(soldier, at, fc::EulerRotation({0.0f, 180.0f, 0.0f}));
            Kestrion_AIController* ai = o.GetComponent<Kestrion_AIController>();
            ai->state = fc::State::FIRE;
            squad_.emplace_back(*ai);
        }
    }

    void KillOne() {
        for (const fc::Handle<Kestrion_AIController>& h : squad_) {
            Kestrion_AIController* ai = h.Get();
            if (ai != nullptr && !ai->life.isDead) {
                ai->OnHit(1000.0f, fc::BodyParts::Head);
                ++pendingKills_;
                return;
            }
        }
    }

    fc::World& world_;
    fc::HeadlessDriver driver_;
    std::vector<fc::Handle<Kestrion_AIController>> squad_;
    std::vector<int> ammoAtStart_;
    std::vector<Kestrion_AIController*> ais_;
    std::vector<Kestrion_AIController*> commandos_;
    std::vector<fc::KitExplosive*> explosives_;
    std::vector<fc::KitExplosive*> detonated_;
    std::vector<fc::Kestrion_FlashLight*> lights_;
    std::vector<fc::Kestrion_ExplosionObject*> bursts_;
    int pendingKills_ = 0;
    WindowWatch watch_;
};

// Where the jet's bomb goes off when the run is asked for at kJetCall: the
// same play rehearsed without the squad. False when it does not go off
// before the window would end.
bool RehearseBombRun(fc::Vec3& blast) {
    fc::World world;
    fc::HeadlessDriver driver(world);
    fc::GameController& gc = fc::bench::LoadGameplayScene(world, driver, kFrame);
    fc::bench::HoldBackWalkingWaves(gc);
    driver.RunSeconds(kJetCall, kFrame);
    fc::AircraftCR* air = fc::AircraftCR::Instance();
    if (air == nullptr) return false;
    air->Attack();
    std::vector<fc::KitExplosive*> explosives;
    const int frames = static_cast<int>((kWindowStart - kJetCall) / kFrame) + kWindowFrames;
    for (int i = 0; i < frames; ++i) {
        driver.StepFrames(1, kFrame);
        explosives.clear();
        world.FindAll(explosives);
        for (const fc::KitExplosive* e : explosives) {
            if (!e->IsDetonated()) continue;
            blast = e->GetTransform().Position();
            return true;
        }
    }
    return false;
}

void BusiestFrame(benchmark::State& state) {
    fc::Vec3 blast(0.0f);
    if (!RehearseBombRun(blast)) {
        state.SkipWithError("the jet's bomb does not go off in the rehearsal");
        return;
    }
    fc::World world;
    BusiestMoment moment(world);
    std::string why;
    if (!moment.Build(blast, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    moment.MarkWindowStart();
    fc::bench::FrameTimes times(kWindowFrames);
    fc::bench::FrameTimes steadyTimes(kWindowFrames);
    uint64_t steadyFrames = 0;
    uint64_t steadyAllocs = 0;
    uint64_t spawnFrames = 0;
    int index = 0;
    for (auto _ : state) {
        const uint64_t created = world.CreatedCount();
        const uint64_t removals = world.RemovalRequestCount();
        const uint64_t before = fc::bench::AllocationCount();
        const double start = fc::bench::ThreadSeconds();
        moment.Frame(index++);
        const double seconds = fc::bench::ThreadSeconds() - start;
        const uint64_t allocs = fc::bench::AllocationCount() - before;
        state.SetIterationTime(seconds);
        times.Add(seconds);
        if (world.CreatedCount() == created && world.RemovalRequestCount() == removals) {
            ++steadyFrames;
            steadyAllocs += allocs;
            steadyTimes.Add(seconds);
        } else {
            ++spawnFrames;
        }
        moment.Observe();
    }
    moment.Finish();
    if (const std::string missing = moment.Missing(); !missing.empty()) {
        state.SkipWithError(("the window lacks: " + missing).c_str());
        return;
    }
    const WindowWatch& w = moment.Watch();
    state.counters["allocs"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames)
                         : 0.0;
    state.counters["p99_us"] = times.PercentileMicros(0.99);
    state.counters["max_us"] = times.MaxMicros();
    state.counters["steady_max_us"] = steadyTimes.MaxMicros();
    state.counters["spawnFrames"] = static_cast<double>(spawnFrames);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["commandos"] = w.commandosDropped;
    state.counters["bombs"] = w.bombsDetonated;
    state.counters["killed"] = w.killed;
}
BENCHMARK(BusiestFrame)
    ->Name("Mission/BusiestFrame")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kWindowFrames)
    ->UseManualTime();

}  // namespace
