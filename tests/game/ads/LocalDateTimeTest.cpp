// The local calendar handed to the ad manager: converted field by field.
#include <gtest/gtest.h>

#include "game/ads/LocalDateTime.h"

namespace fc::test {
namespace {

TEST(LocalDateTimeTest, FromCalendarKeepsEveryField) {
    const LocalCalendar cases[] = {
        {2024, 2, 29, 0, 0, 0},
        {2026, 12, 31, 23, 59, 59},
        {2027, 1, 1, 12, 30, 15},
    };
    for (const LocalCalendar& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const LocalDateTime t = LocalDateTime::From(c);
        EXPECT_EQ(t, (LocalDateTime{c.year, c.month, c.day, c.hour, c.minute, c.second}));
        EXPECT_TRUE(t.IsValidDate());
    }
    // A day later compares later, down to the field that differs.
    EXPECT_LT(LocalDateTime::From({2026, 12, 31, 23, 59, 59}),
              LocalDateTime::From({2027, 1, 1, 0, 0, 0}));
}

TEST(LocalDateTimeTest, TheSystemsNowConvertsToAValidDate) {
    const std::optional<LocalCalendar> now = LocalCalendar::Now();
    ASSERT_TRUE(now.has_value());
    const LocalDateTime t = LocalDateTime::From(*now);
    EXPECT_TRUE(t.IsValidDate());
    EXPECT_GE(t, (LocalDateTime{2024, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace fc::test
