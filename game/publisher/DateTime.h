#pragma once
// A plain date-time with no zone attached, to the second: what the region verdicts read hours,
// weekdays and calendar dates from.
#include <cstdint>

namespace game {

struct DateTime {
    int64_t seconds = 0;  // since 1970-01-01 00:00:00 on the same zone-less calendar

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    int Year() const;
    int Month() const;  // 1 .. 12
    int Day() const;    // 1 .. 31
    int Hour() const;   // 0 .. 23
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    bool operator==(const DateTime&) const = default;
};

}  // namespace game
