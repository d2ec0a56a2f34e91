#include "game/air/AircraftCR.h"

#include <string>

#include "engine/core/Time.h"
#include "game/mission/CallRecord.h"

namespace fc {

void AircraftCR::DropSoldiers(int soldier) {
    CallRecord::Note("AircraftCR.DropSoldiers(" + std::to_string(soldier) + ")",
                     GetTime().gameTime);
}

void AircraftCR::Attack() { CallRecord::Note("AircraftCR.Attack()", GetTime().gameTime); }

}  // namespace fc
