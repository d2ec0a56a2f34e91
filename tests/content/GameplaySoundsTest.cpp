// The shipped gameplay scene, headless, heard through the audio system's
// record of plays: the kit carries a clip for every sound it plays and
// plays them (weapon ready, sights, weapon change, shot, grenade blast with
// the burst's explosion), the enemy soldiers' shots have their clip, and the
// aircraft loop their engines while they fly.
// Each check clears the record first, so an earlier play does not count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/audio/GameSounds.h"
#include "content/scenes/GameStart.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/air/AircraftCR.h"
#include "game/air/AircraftController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/kit/KitFootsteps.h"
#include "game/kit/KitIronsights.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {
namespace {

// Length of one simulated step. Waiting times in the tests are game seconds, so a limit of 3.0 s
// comes to about 180 steps.
constexpr float kFrame = 1.0f / 60.0f;

// Starts the whole game for each test and keeps raw pointers to the parts the tests ask. A gtest
// constructor cannot stop a test with a fatal assertion, so a start that fails leaves pointers
// null, and each test asserts the ones it uses before it dereferences them.
class GameplaySoundsTest : public ::testing::Test {
  protected:
    GameplaySoundsTest() {
        Log::SetEcho(false);
        StartGame(world, {.startInMission = true});
        // The result is not looked at: if the controller does not appear in time, `gc` stays null
        // and the tests' first assertion reports it.
        StepUntil(
            world, [] { return GameController::Instance() != nullptr; }, 3.0, kFrame);
        gc = GameController::Instance();
        audio = world.GetSystem<AudioSystem>();
        if (gc != nullptr && gc->FPSMAIN) {
            inventory = gc->FPSMAIN->GetComponentInChildren<KitWeaponInventory>(true);
        }
    }
    // Whether `clips` (one name, or names split by '|' of which any will do)
    // is in the record.
    bool Played(const std::string& clips) const {
        for (const PlayRecord& r : audio->PlayLog()) {
            // Wrapping both sides in '|' makes this a match of whole names.
            // "|explosion1|explosion2|" contains "|explosion1|", while a record of "kit_ready"
            // cannot be satisfied by a longer name that merely begins with it.
            if (("|" + clips + "|").find("|" + r.clipName + "|") != std::string::npos) return true;
        }
        return false;
    }
    // Whether `clip` plays within `seconds` of game time.
    bool PlaysWithin(const std::string& clip, double seconds) {
        // The record is looked at before the first step, so a sound started directly by the action
        // counts without a frame passing. A negative result from StepUntil means the time ran out.
        return Played(clip) || StepUntil(
                                   world, [&] { return Played(clip); }, seconds, kFrame) >= 0.0;
    }
    std::vector<AircraftController*> Aircraft() const {
        std::vector<AircraftController*> all;
        // The flag takes in inactive objects too; parked aircraft are inactive and are checked as
        // well.
        world.FindAll(all, true);
        return all;
    }

    // The world holds the objects that the pointers below refer to; nothing here deletes them.
    World world;
    GameController* gc = nullptr;
    AudioSystem* audio = nullptr;
    KitWeaponInventory* inventory = nullptr;
};

// Goes through the kGunSounds table instead of a list of its own, so a gun added there is checked
// without a change here. The clips are looked up on the built objects; nothing has to be played.
TEST_F(GameplaySoundsTest, TheKitCarriesAClipForEverySoundItPlays) {
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(inventory->changeSound, nullptr);
    EXPECT_NE(inventory->grenadeSound, nullptr);
    int guns = 0;
    for (const GunSoundFile& gun : kGunSounds) {
        // The slot of a table row is also the weapon's index in the inventory, so a row with the
        // wrong slot shows up here as a wrong or null weapon.
        KitWeapon* w = inventory->WeaponAt(static_cast<int>(gun.slot));
        ASSERT_NE(w, nullptr) << gun.name;
        SCOPED_TRACE(w->GetObject().name);
        ++guns;
        ASSERT_NE(w->fireSound, nullptr);
        // The shot is the one clip compared by name, as it differs from gun to gun. For the other
        // clips it is enough that one is set.
        EXPECT_EQ(w->fireSound->Name(), gun.name) << "each gun its own shot";
        EXPECT_NE(w->readySound, nullptr);
        EXPECT_NE(w->pullSound, nullptr);
        EXPECT_NE(w->emptySound, nullptr);
        EXPECT_NE(w->reloadSound, nullptr);
        EXPECT_NE(w->impactSound, nullptr);
    }
    EXPECT_EQ(guns, static_cast<int>(std::size(kGunSounds)));
    KitIronsights* sights = gc->FPSMAIN->GetComponentInChildren<KitIronsights>(true);
    ASSERT_NE(sights, nullptr);
    EXPECT_NE(sights->sightsUpSound, nullptr);
    EXPECT_NE(sights->sightsDownSound, nullptr);
    KitFootsteps* steps = gc->FPSMAIN->GetComponentInChildren<KitFootsteps>(true);
    ASSERT_NE(steps, nullptr);
    // Compares the number of clips, not their names.
    EXPECT_EQ(steps->stepClips.size(), std::size(kFootstepSounds));
    KitPlayer* player = gc->FPSMAIN->GetComponent<KitPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->deathSound, nullptr);
    EXPECT_NE(player->drownSound, nullptr);
}

// The actions share one running mission, so their order matters: the sights go up before they come
// down, and the pistol is fired before the change to the AK-47. A new action must leave the kit in
// a state the next one can start from.
TEST_F(GameplaySoundsTest, TheKitPlaysItsSoundsInAMission) {
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(inventory, nullptr);
    InputControl* input = gc->inputControl.Get();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(PlaysWithin("kit_ready", 2.0)) << "the gun is made ready as it is drawn";
    // The lambdas capture by reference and fetch the current weapon when they run, so each acts on
    // whatever is in hand at that moment.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> clips;
    } actions[] = {
        {"sights up", [&] { input->zoomHold = true; }, {"kit_sights_up"}},
        {"sights down", [&] { input->zoomHold = false; }, {"kit_sights_down"}},
        {"a shot", [&] { inventory->CurrentWeapon()->Fire(); }, {"kit_gunshot_pistol"}},
        {"weapon change",
         [&] { inventory->ChangeWeapon(static_cast<int>(WeaponType::Ak47)); },
         {"kit_change", "kit_ready"}},
        {"a grenade",
         [&] { inventory->ThrowGrenade(); },
         {"kit_grenade_blast", "explosion1|explosion2"}},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.what);
        ASSERT_NE(inventory->CurrentWeapon(), nullptr);
        // Without this the weapon change would pass on the "kit_ready" of the first draw.
        audio->ClearPlayLog();
        a.act();
        // The record is not cleared between the clips of one action, so they may come in either
        // order. Each gets up to 4 s of its own.
        for (const std::string& clip : a.clips) EXPECT_TRUE(PlaysWithin(clip, 4.0)) << clip;
    }
}

TEST_F(GameplaySoundsTest, EnemySoldiersShootWithASound) {
    ASSERT_NE(gc, nullptr);
    std::vector<Kestrion_AIController*> soldiers;
    // Stops at the first frame with a soldier in it; a timeout is reported by the assertion on the
    // empty list.
    StepUntil(
        world,
        [&] {
            world.FindAll(soldiers);
            return !soldiers.empty();
        },
        20.0, kFrame);
    ASSERT_FALSE(soldiers.empty()) << "the first wave arrives";
    // Compares the clip each soldier carries on arrival; the test does not wait for a shot.
    for (Kestrion_AIController* s : soldiers) {
        ASSERT_NE(s->fireSound, nullptr) << s->GetObject().name;
        EXPECT_EQ(s->fireSound->Name(), kEnemyGunshotSound);
    }
}

// First the set-up of every aircraft, parked ones included, then the record of plays once a
// helicopter and a jet have taken off.
TEST_F(GameplaySoundsTest, AircraftLoopTheirEnginesWhileTheyFly) {
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(audio, nullptr);
    const std::vector<AircraftController*> fleet = Aircraft();
    ASSERT_FALSE(fleet.empty());
    for (AircraftController* craft : fleet) {
        AudioSource* source = craft->GetObject().GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip, nullptr);
        // Any type other than Heli is expected to carry the jet engine clip.
        const bool heli = craft->type == AircraftType::Heli;
        EXPECT_EQ(source->clip->Name(), heli ? kHelicopterRotorSound : kJetEngineSound);
        EXPECT_TRUE(source->loop);
        EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f) << "heard where the aircraft is";
        // Only parked aircraft are judged here; those in the air are judged through the record
        // below.
        if (!craft->GetObject().ActiveInHierarchy()) {
            EXPECT_FALSE(source->IsPlaying()) << "parked: silent";
        }
    }
    // The first wave comes by helicopter, then a bombing run is called.
    audio->ClearPlayLog();
    ASSERT_TRUE(PlaysWithin(std::string(kHelicopterRotorSound), 5.0));
    ASSERT_NE(AircraftCR::Instance(), nullptr);
    AircraftCR::Instance()->Attack();
    ASSERT_TRUE(PlaysWithin(std::string(kJetEngineSound), 5.0));
    // The record was not cleared between the two waits, so it holds both the helicopter's play and
    // the jet's. Other sounds in it are skipped.
    for (const PlayRecord& r : audio->PlayLog()) {
        if (r.clipName != kHelicopterRotorSound && r.clipName != kJetEngineSound) continue;
        SCOPED_TRACE(r.clipName);
        EXPECT_TRUE(r.loop);
        EXPECT_FALSE(r.oneShot);
        // The record refers to its source by handle, so an aircraft gone since then would give
        // null here.
        AudioSource* source = r.source.Get();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->GetObject().ActiveInHierarchy() && source->IsPlaying())
            << "flying, and heard";
    }
}

}  // namespace
}  // namespace fc::test
