#include "engine/core/LocalCalendar.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"

namespace fc {

std::optional<LocalCalendar> LocalCalendar::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r, not localtime: no shared static buffer.
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
        Log::Error("LocalCalendar: the system clock cannot be read");
        return std::nullopt;
    }
    LocalCalendar c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    // tm_sec may read 60 in a leap second; the calendar's minute ends at 59.
    c.second = std::min(local.tm_sec, 59);
    return c;
}

}  // namespace fc
