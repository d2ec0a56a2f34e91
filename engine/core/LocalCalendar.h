#pragma once
// The local calendar date and time of day, read from the system clock in
// the system's time zone. Only engine code reads it; the game gets the
// values handed in.

#include <cstdint>
#include <optional>

namespace fc {

struct LocalCalendar {
    int32_t year = 1970;
    int32_t month = 1;   // 1..12
    int32_t day = 1;     // 1..31, as the month allows
    int32_t hour = 0;    // 0..23
    int32_t minute = 0;  // 0..59
    int32_t second = 0;  // 0..59 (a leap second reads 59)

    // Now, or empty (and one error line) when the system clock or its time
    // zone conversion cannot be read.
    static std::optional<LocalCalendar> Now();
};

}  // namespace fc
