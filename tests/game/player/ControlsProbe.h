#pragma once
// What a control map's HUD calls leave behind on the player, and the places
// a control case starts from, shared by the keyboard and the gamepad maps.

#include <ostream>

#include "PlayerFixture.h"

namespace fc::test {

// What the HUD calls leave behind, read after a frame.
struct Controls {
    Cover cover = Cover::None;
    int point = 0;
    bool fire = false, reload = false, zoom = false, crouch = false, grenade = false;
    bool nextWeapon = false, previousWeapon = false;
    GameType gameType = GameType::TPS;
    bool thirdPerson = false;
    bool operator==(const Controls&) const = default;
};

inline void PrintTo(const Controls& c, std::ostream* os) {
    *os << "{cover " << static_cast<int>(c.cover) << ", point " << c.point << ", fire " << c.fire
        << ", reload " << c.reload << ", zoom " << c.zoom << ", crouch " << c.crouch << ", grenade "
        << c.grenade << ", next weapon " << c.nextWeapon << ", previous weapon " << c.previousWeapon
        << ", game type " << static_cast<int>(c.gameType) << ", third person " << c.thirdPerson
        << "}";
}

// Where the player is when the control goes down: standing at the start (the
// crouch-free calls fire, grenade and sights act only there), settled in the
// middle of the first cover, or leaned out to its right.
enum class Start { Standing, InCover, LeanedRight };

// `Base` is PlayerFixture or a fixture built on it.
template <class Base>
class ControlsProbe : public Base {
  protected:
    void Reach(Start start) {
        if (start == Start::Standing) return;
        this->ArriveAtFirstPoint();
        if (start == Start::LeanedRight) {
            this->input->RightDestination();
            ASSERT_GT(this->RunUntil([&] { return this->InCover(); }), 0.0)
                << "never settled leaning right";
            ASSERT_EQ(this->input->currentCover, Cover::Right);
        }
    }
    Controls Read() const {
        const InputControl& i = *this->input;
        return {i.currentCover,  i.currentPoint,    i.fireHold,        i.reloadPress,
                i.zoomHold,      i.crouchHold,      i.grenadeHold,     i.selectNextPress,
                i.selectPrevPress, this->gc->gameType, this->camera->thirdPersonActive};
    }
};

}  // namespace fc::test
