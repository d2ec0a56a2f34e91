#include "game/ads/LocalDateTime.h"

#include <chrono>

namespace fc {

bool LocalDateTime::IsValidDate() const {
    // std::chrono::year only spans -32767..32767 and month/day take unsigned
    // values: range-check before converting so no value wraps into validity.
    if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return ymd.ok();
}

LocalDateTime LocalDateTime::From(const LocalCalendar& calendar) {
    return LocalDateTime{calendar.year, calendar.month,  calendar.day,
                         calendar.hour, calendar.minute, calendar.second};
}

}  // namespace fc
