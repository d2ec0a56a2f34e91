#pragma once
// A local calendar date and time of day, as the platform's clock gives it.
// Compared field by field, year first.

#include <compare>
#include <cstdint>

#include "engine/core/LocalCalendar.h"

namespace fc {

struct LocalDateTime {
    int32_t year = 1;
    int32_t month = 1;   // 1..12
    int32_t day = 1;     // 1..31, as the month allows
    int32_t hour = 0;    // 0..23
    int32_t minute = 0;  // 0..59
    int32_t second = 0;  // 0..59

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

    // True when year-month-day names a day of the proleptic Gregorian calendar.
    bool IsValidDate() const;

    // The same date and time, field by field.
    static LocalDateTime From(const LocalCalendar& calendar);
};

}  // namespace fc
