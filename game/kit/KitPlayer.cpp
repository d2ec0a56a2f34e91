/*
 * Keeps the player's health and bullet time and ties the player's parts together. On creation it
 * registers with the mission controller, on start it fills empty links and sets its audio sources'
 * volume, and every frame it turns new presses of the bullet-time input into toggles. Damage leads
 * through ApplyDamage to Die, which sets dead_ first, so that later damage and input are ignored
 * while it restores the time scale, plays the sound, stops the walker and reports the failed
 * mission.
 */
#include "game/kit/KitPlayer.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitWalker.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"

namespace fc {

void KitPlayer::OnCreate() {
    if (GameController* gc = GameController::Instance()) gc->fpsPlayer = this;
}

void KitPlayer::OnStart() {
    // Links a scene left empty are taken from the player's own tree.
    GameObject& self = GetObject();
    if (!FPSWalkerComponent) FPSWalkerComponent = self.GetComponent<KitWalker>();
    if (!CameraControlComponent) CameraControlComponent = self.GetComponentInChildren<KitCameraControl>(true);
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = self.GetComponentInChildren<KitWeaponInventory>(true);
    if (!voiceSource && !audioSources.empty()) voiceSource = audioSources.front();
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        for (const Handle<AudioSource>& h : audioSources) {
            if (AudioSource* s = h.Get()) s->volume = sound->soundVolume;
        }
    }
}

// The search repeats on each call until a component is found, so callers must be ready for null.
InputControl* KitPlayer::Input() {
    if (!InputComponent) InputComponent = GetObject().GetComponent<InputControl>();
    return InputComponent.Get();
}

void KitPlayer::OnUpdate() {
    InputControl* input = Input();
    if (input == nullptr || dead_) return;
    bool press = input->bulletTimePress;
    if (press && !lastBulletTimePress_) SetBulletTime(!bulletTime_);
    // Remembering the input's state makes a held press toggle once, on the frame it begins.
    lastBulletTimePress_ = press;
}

void KitPlayer::SetBulletTime(bool on) {
    if (on == bulletTime_) return;
    bulletTime_ = on;
    GetWorld().SetTimeScale(on ? bulletTimeScale : 1.0f);
}

void KitPlayer::ApplyDamage(float damage, Handle<GameObject> /*attacker*/, bool /*isMeleeAttack*/) {
    // The negated comparison also turns away NaN, which would stay in hitPoints and keep the
    // player from ever dying.
    if (dead_ || !(damage > 0.0f)) return;
    hitPoints -= damage;
    // Health is fractional: 10 points less 9.6 damage leave 0.4, which counts as dead.
    if (hitPoints < 1.0f) Die();
}

void KitPlayer::Die() {
    dead_ = true;
    SetBulletTime(false);
    PlayDeathSound();
    StopWalker();
    if (GameController* gc = GameController::Instance()) gc->OnMissionFailed();
}

void KitPlayer::PlayDeathSound() {
    AudioSource* source = voiceSource.Get();
    const AudioClipRef& clip = drowning && drownSound ? drownSound : deathSound;
    if (source == nullptr || !clip) return;
    if (Kestrion_SoundController* sound = Kestrion_SoundController::Instance()) {
        source->volume = sound->soundVolume;
    }
    source->PlayOneShot(clip);
}

void KitPlayer::StopWalker() {
    KitWalker* walker = FPSWalkerComponent.Get();
    if (walker == nullptr) return;
    walker->inputX = 0.0f;
    walker->inputY = 0.0f;
    walker->sprintActive = false;
}

}  // namespace fc
