// The local calendar read from the system clock: a real date in the local
// time zone, every field inside its range.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/LocalCalendar.h"

namespace fc::test {
namespace {

TEST(LocalCalendarTest, NowIsASaneLocalDate) {
    const std::optional<LocalCalendar> now = LocalCalendar::Now();
    ASSERT_TRUE(now.has_value());
    EXPECT_GE(now->year, 2024);
    EXPECT_LE(now->year, 9999);
    EXPECT_GE(now->month, 1);
    EXPECT_LE(now->month, 12);
    EXPECT_GE(now->hour, 0);
    EXPECT_LE(now->hour, 23);
    EXPECT_GE(now->minute, 0);
    EXPECT_LE(now->minute, 59);
    EXPECT_GE(now->second, 0);
    EXPECT_LE(now->second, 59);
    // A day the month really has (the months count from 1, not from 0).
    const std::chrono::year_month_day ymd{std::chrono::year{now->year},
                                          std::chrono::month{static_cast<unsigned>(now->month)},
                                          std::chrono::day{static_cast<unsigned>(now->day)}};
    EXPECT_TRUE(ymd.ok()) << now->year << "-" << now->month << "-" << now->day;
}

// Sets the process time zone for one test and puts the old one back.
class ZoneForTest {
  public:
    explicit ZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> old_;
};

TEST(LocalCalendarTest, NowIsInTheLocalTimeZone) {
    // 14 hours ahead of UTC (POSIX writes it as UTC-14): the local day and
    // hour differ from UTC's, so a UTC reading is caught.
    ZoneForTest zone("UTC-14");
    const std::time_t before = std::time(nullptr) + 14 * 3600;
    const std::optional<LocalCalendar> now = LocalCalendar::Now();
    const std::time_t after = std::time(nullptr) + 14 * 3600;
    ASSERT_TRUE(now.has_value());
    // Either side of the read, so an hour turning over between them passes.
    auto matches = [&now](std::time_t shifted) {
        std::tm utc{};
        if (gmtime_r(&shifted, &utc) == nullptr) return false;
        return now->year == utc.tm_year + 1900 && now->month == utc.tm_mon + 1 &&
               now->day == utc.tm_mday && now->hour == utc.tm_hour;
    };
    EXPECT_TRUE(matches(before) || matches(after))
        << now->year << "-" << now->month << "-" << now->day << " " << now->hour << "h";
}

}  // namespace
}  // namespace fc::test
