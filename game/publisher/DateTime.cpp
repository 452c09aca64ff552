/*
 * Converts between a zone-less count of seconds from 1970-01-01 and calendar fields. Only the
 * count is used; each getter derives its field from it through the day number and the second
 * within that day.
 */
#include "game/publisher/DateTime.h"

#include <chrono>

namespace game {

namespace {

constexpr int64_t kDay = 86400;

// Floor division, so times before 1970 land on the right day.
int64_t DayNumber(int64_t seconds) {
    // Second -1 gives -(86400 / 86400) = -1, the last day of 1969; -86400 is still day -1, and
    // -86401 is day -2.
    return seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
}

std::chrono::year_month_day Date(int64_t seconds) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{DayNumber(seconds)}}};
}

int64_t SecondOfDay(int64_t seconds) {
    // Stays within 0 to 86399 because the day is floored: second -1 gives 86399, which reads
    // 23:59:59.
    return seconds - DayNumber(seconds) * kDay;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Month and day must form a real date. The time parts are simply added, so hour 24 lands on
    // the next day.
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return {date.time_since_epoch().count() * kDay + hour * 3600 + minute * 60 + second};
}

int DateTime::Year() const {
    return static_cast<int>(Date(seconds).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Date(seconds).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Date(seconds).day()));
}
int DateTime::Hour() const {
    return static_cast<int>(SecondOfDay(seconds) / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>(SecondOfDay(seconds) % 3600 / 60);
}
int DateTime::Second() const {
    return static_cast<int>(SecondOfDay(seconds) % 60);
}
// Sunday is 0. The second remainder lifts negative results: day -5 gives -1, then 6, a Saturday.
int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((DayNumber(seconds) + 4) % 7 + 7) % 7);
}

}  // namespace game
