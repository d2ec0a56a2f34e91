/*
 * Brings in a cover point's soldiers wave by wave and moves the level on once enough kills are
 * counted. OnEnemyDead adds a kill and starts a ShowWave pass, which hands over, sends the first
 * wave by aircraft, walks in a later one or brings nothing. Passes can overlap while a wave walks
 * in, and they share currentWave, totalKilledEnemy and bringing_. Apart from that, cover positions
 * are handed out in turn from wavesPoints.
 */
#include "game/mission/WavesManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/air/AircraftCR.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/mission/GameController.h"
#include "game/mission/Kestrion_WavesPoint.h"

namespace fc {

void WavesManager::OnEnable() {
    // Must be set before the first pass: with the total still 0, ShowWave would hand over after
    // one frame.
    totalNumberOfEnemy = TotalEnemyInWaves();
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        sound->PlaySound(SoundType::StartFireOfficer);
    }
}

int WavesManager::TotalEnemyInWaves() {
    int sum = 0;
    for (int n : wavesEnemy) sum += n;
    if (sum == 0) {
        Log::Error("Please insert Enemy in Waves list...");
        return 0;
    }
    return sum;
}

void WavesManager::ShowEnemyWave() { (void)StartRoutine(ShowWave()); }

void WavesManager::OnEnemyDead() {
    totalKilledEnemy += 1;
    ShowEnemyWave();
}

// Sums the waves brought so far and allows one survivor. With waves 3, 4, 2 and currentWave 2,
// required is 7, so the sixth kill opens the third wave.
bool WavesManager::GetNextWavePermission() {
    int required = 0;
    for (int i = 0; i < currentWave && i < static_cast<int>(wavesEnemy.size()); ++i) {
        required += wavesEnemy[static_cast<size_t>(i)];
    }
    nextWaveRequiredKill = required;
    return !bringing_ && required <= totalKilledEnemy + 1;
}

Routine WavesManager::ShowWave() {
    const int waves = static_cast<int>(wavesEnemy.size());
    if (totalKilledEnemy >= totalNumberOfEnemy) {
        // An empty wave list hands over from inside the level's own activation of
        // this manager; a frame's wait lets that activation finish first, or the
        // level would start this same manager again, without end.
        if (totalNumberOfEnemy == 0) co_await NextFrame{};
        if (GameController* gc = GameController::Instance()) gc->OnNextCover();
        co_return;
    }
    if (currentWave == 0 && waves > 0) {
        if (AircraftCR* air = AircraftCR::Instance()) air->DropSoldiers(wavesEnemy[0]);
        currentWave = 1;
        co_return;
    }
    if (currentWave > 0 && currentWave < waves && GetNextWavePermission()) {
        // currentWave moves on only after the last soldier, so without this flag a kill during the
        // waits could start the same wave twice.
        bringing_ = true;
        const int count = wavesEnemy[static_cast<size_t>(currentWave)];
        for (int i = 0; i < count; ++i) {
            GameObject* spawn = spwanPoint.Get();
            if (enemyTemplate != nullptr && spawn != nullptr) {
                GameObject& soldier =
                    GetWorld().Instantiate(*enemyTemplate, spawn->transform.Position());
                enemy = soldier;
                enemies.emplace_back(soldier);
            }
            co_await WaitSeconds{1.0f};
        }
        currentWave += 1;
        bringing_ = false;
        if (AircraftCR* air = AircraftCR::Instance()) air->Attack();
        // Kills made while the wave was arriving get their pass now.
        ShowEnemyWave();
        co_return;
    }
    // Nothing to bring in this pass; the call is for its side effect, refreshing
    // nextWaveRequiredKill.
    GetNextWavePermission();
}

int WavesManager::GetRemainingEnemy() {
    int alive = 0;
    for (const Handle<GameObject>& e : enemies) {
        if (e) ++alive;
    }
    remainingEnemies = alive;
    return alive;
}

// Steps before it reads: from cursor 0, three positions come out as 1, 2, 0.
Kestrion_WavesPoint* WavesManager::EnemyCoverPoint() {
    if (wavesPoints.empty()) return nullptr;
    currentWavesPoint += 1;
    if (currentWavesPoint >= static_cast<int>(wavesPoints.size())) currentWavesPoint = 0;
    return wavesPoints[static_cast<size_t>(currentWavesPoint)].Get();
}

Kestrion_WavesPoint* WavesManager::GetEnemyCoverPoint() {
    _cover.Reset();
    if (static_cast<int>(wavesPoints.size()) < GetRemainingEnemy()) return nullptr;
    // One full round at most, so the search ends even when every position is taken.
    for (size_t tries = 0; tries < wavesPoints.size(); ++tries) {
        Kestrion_WavesPoint* point = EnemyCoverPoint();
        if (point != nullptr && !point->isUsed) {
            point->isUsed = true;
            _cover = point;
            return point;
        }
    }
    return nullptr;
}

}  // namespace fc
