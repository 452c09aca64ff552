// The region verdicts on a fixed wall clock under several time zones, and the built-in holiday
// calendar. The zones are POSIX rules with no daylight saving, so their offsets are the same at the
// epoch and in 2024.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "game/publisher/AreaAdMgr.h"
#include "support/Harness.h"

using namespace game;

namespace {

struct Zone {
    const char* tz;
    int offsetHours;
};
// GoogleTest finds this overload by argument type and prints the zone's name in failure messages
// instead of raw bytes.
void PrintTo(const Zone& zone, std::ostream* os) {
    *os << zone.tz;
}
// POSIX zone strings count hours west of UTC, so their sign is the reverse of offsetHours: CST-8
// is 8 hours ahead.
const Zone kZones[] = {{"UTC0", 0}, {"CST-8", 8}, {"EST5", -5}};

// Sets TZ for its lifetime and puts the previous value (or none) back, the wall clock too.
class ScopedZone {
  public:
    explicit ScopedZone(const char* tz) {
        // Copied into a string because the pointer from getenv may not survive the next setenv.
        if (const char* before = std::getenv("TZ")) previous_ = before;
        Set(tz);
    }
    ~ScopedZone() {
        AreaAdMgr::SetClock({});
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library has to be told to read TZ again after a change to the environment.
        tzset();
    }
    // A copy would restore TZ a second time, at the wrong moment.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
    void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

  private:
    std::optional<std::string> previous_;
};

// The clock stands still at the given second. It takes a double so that fractions can be tested,
// and the cast is needed because the clock counts in whole ticks.
void ClockAtUnix(double unixSeconds) {
    AreaAdMgr::SetClock([unixSeconds] {
        return std::chrono::system_clock::time_point{
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(unixSeconds))};
    });
}

class ZoneTest : public ::testing::TestWithParam<Zone> {
  protected:
    void SetUp() override {
        // The calendar has to be requested before a verdict can know holidays and make-up days.
        mgr = AreaAdMgr::Ins();
        mgr->RequestSpecialDay();
    }
    // Puts the clock where the verdicts' date-time d is the given one: d runs ahead of UTC by twice
    // the zone's offset less 8 hours.
    void ClockAtVerdictTime(const DateTime& d) {
        // For a verdict time of Wednesday 07:00 the real clock must read 15:00 UTC that day under
        // UTC0, 23:00 UTC the day before under CST-8, and 01:00 UTC the day after under EST5.
        ClockAtUnix(static_cast<double>(d.seconds - 2 * 3600 * GetParam().offsetHours + 8 * 3600));
    }

    // Declared before the harness, so the zone is set before the harness exists and put back only
    // after it is gone.
    ScopedZone zone{GetParam().tz};
    testing_support::Harness harness;
    AreaAdMgr* mgr = nullptr;
};

struct VerdictCase {
    const char* what;
    DateTime d;
    bool workDay, inFreeTime, weekend;
};

// Only IsWorkDay follows the holiday table; the other two go by weekday and hour. That is why a
// make-up Sunday at 10:00 is a work day, free time and weekend at once, and a Tuesday holiday is
// none of them. Working hours include 07:00 and exclude 20:00. The 2025 and 2023 rows show that
// dates outside the table are judged as ordinary days and that the year counts.
TEST_P(ZoneTest, VerdictsOnTheCalendarsDates) {
    const VerdictCase cases[] = {
        {"holiday 2024-10-01 10:00", DateTime::FromCivil(2024, 10, 1, 10), false, false, false},
        {"make-up Sunday 2024-02-04 10:00", DateTime::FromCivil(2024, 2, 4, 10), true, true, true},
        {"make-up Sunday 2024-02-04 21:00", DateTime::FromCivil(2024, 2, 4, 21), false, true, true},
        {"Wednesday 06:59", DateTime::FromCivil(2024, 3, 13, 6, 59), false, true, false},
        {"Wednesday 07:00", DateTime::FromCivil(2024, 3, 13, 7, 0), true, false, false},
        {"Wednesday 19:59", DateTime::FromCivil(2024, 3, 13, 19, 59), true, false, false},
        {"Wednesday 20:00", DateTime::FromCivil(2024, 3, 13, 20, 0), false, true, false},
        {"Saturday 10:00", DateTime::FromCivil(2024, 3, 16, 10), false, true, true},
        {"2025-01-01, a Wednesday, not in the table", DateTime::FromCivil(2025, 1, 1, 10), true, false,
         false},
        {"2023-02-04, a Saturday, the make-up date a year early", DateTime::FromCivil(2023, 2, 4, 10), false,
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClockAtVerdictTime(c.d);
        // Confirms the clock was placed correctly first, so a failure below points to the verdict
        // and not to the conversion.
        ASSERT_EQ(AreaAdMgr::GetDateTime(AreaAdMgr::bjNow()), c.d);
        EXPECT_EQ(mgr->IsWorkDay(), c.workDay);
        EXPECT_EQ(AreaAdMgr::InFreeTime(), c.inFreeTime);
        EXPECT_EQ(AreaAdMgr::IsWeekend(), c.weekend);
    }
}

TEST_P(ZoneTest, NoUsableClockCountsAsAWorkingWeekdayInHours) {
    // bjNow is 0 at 08:00 local on 1970-01-01.
    ClockAtUnix(8 * 3600.0 - 3600.0 * GetParam().offsetHours);
    // The count 0 stands for no reading. Taken as a date under UTC it would be midnight, outside
    // working hours, and the first two verdicts would be reversed.
    ASSERT_EQ(AreaAdMgr::bjNow(), 0);
    EXPECT_TRUE(mgr->IsWorkDay());
    EXPECT_FALSE(AreaAdMgr::InFreeTime());
    EXPECT_FALSE(AreaAdMgr::IsWeekend());
}

// Test names may not hold a plus or minus sign, so it is spelled out: -5 becomes UTCminus5.
std::string ZoneName(const ::testing::TestParamInfo<Zone>& p) {
    const int h = p.param.offsetHours;
    return h == 0 ? "UTC" : (h > 0 ? "UTCplus" : "UTCminus") + std::to_string(h > 0 ? h : -h);
}
INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest, ::testing::ValuesIn(kZones), ZoneName);

// The clock itself, with the numbers worked out by hand for 2024-06-01 12:00 UTC (1717243200).
TEST(AreaAdMgrClock, BeijingCountAndItsDateTimeInEachZone) {
    // The count is the Unix time plus the zone's offset less 8 hours, rounded to the nearest
    // second, and GetDateTime adds the offset once more. For EST5 that is 13 hours back and then 5
    // more, so 12:00 UTC turns into 18:00 the day before.
    struct Case {
        const char* tz;
        double unix;
        int bjNow;
        DateTime d;
    } cases[] = {
        {"CST-8", 1717243200.4, 1717243200, DateTime::FromCivil(2024, 6, 1, 20)},  // the Unix time
        {"CST-8", 1717243200.6, 1717243201, DateTime::FromCivil(2024, 6, 1, 20, 0, 1)},
        {"UTC0", 1717243200.0, 1717243200 - 8 * 3600, DateTime::FromCivil(2024, 6, 1, 4)},
        {"EST5", 1717243200.0, 1717243200 - 13 * 3600, DateTime::FromCivil(2024, 5, 31, 18)},
        // Daylight saving: the count takes June's offset (-4 h), the epoch's local time January's (-5 h).
        {"America/New_York", 1717243200.0, 1717243200 - 12 * 3600, DateTime::FromCivil(2024, 5, 31, 19)},
    };
    // Remembers the original TZ once; the loop only calls Set, so the original still comes back at
    // the end.
    ScopedZone zone("UTC0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        // A slash marks a name from the time-zone database; the POSIX strings carry their own rule
        // and need no files.
        const bool named = std::string(c.tz).find('/') != std::string::npos;
        if (named && !std::filesystem::exists(std::string("/usr/share/zoneinfo/") + c.tz))
            continue;  // no time-zone database on this machine
        zone.Set(c.tz);
        ClockAtUnix(c.unix);
        EXPECT_EQ(AreaAdMgr::bjNow(), c.bjNow);
        EXPECT_EQ(AreaAdMgr::GetDateTime(AreaAdMgr::bjNow()), c.d);
    }
}

TEST(AreaAdMgrCalendar, TheBuiltInTableReadsWholeAndInOrder) {
    testing_support::Harness harness;
    AreaAdMgr* mgr = AreaAdMgr::Ins();
    mgr->RequestSpecialDay();
    ASSERT_TRUE(mgr->gotSpecialDayInfo);
    const auto& days = AreaAdMgr::specialDayList.specialDays;
    ASSERT_EQ(days.size(), 38u);
    EXPECT_EQ(days.front().date, "2024-01-01");
    EXPECT_EQ(days.back().date, "2024-10-12");
    // Dates written year first sort as text in calendar order, and the strict comparison also
    // rules out duplicates.
    for (size_t i = 1; i < days.size(); ++i) EXPECT_LT(days[i - 1].date, days[i].date) << i;

    // The time of day is ignored: 23:59 still finds the entry for that date.
    const auto makeUp = AreaAdMgr::specialDayList.FindInfo(DateTime::FromCivil(2024, 2, 4, 23, 59));
    ASSERT_TRUE(makeUp);
    EXPECT_FALSE(makeUp->holiday);
    EXPECT_EQ(makeUp->name, "春节前补班");
    EXPECT_EQ(makeUp->wage, 1);
    EXPECT_FALSE(makeUp->after);
    EXPECT_EQ(makeUp->rest, 29);

    const auto after = AreaAdMgr::specialDayList.FindInfo(DateTime::FromCivil(2024, 10, 12));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->after);
    EXPECT_EQ(after->rest, 0);  // absent in the table

    const auto newYear = AreaAdMgr::specialDayList.FindInfo(DateTime::FromCivil(2024, 1, 1));
    ASSERT_TRUE(newYear);
    EXPECT_TRUE(newYear->holiday);
    EXPECT_EQ(newYear->name, "元旦");
    EXPECT_EQ(newYear->wage, 3);

    // The same day in another year and an ordinary weekday both have no entry.
    EXPECT_FALSE(AreaAdMgr::specialDayList.FindInfo(DateTime::FromCivil(2023, 1, 1)));
    EXPECT_FALSE(AreaAdMgr::specialDayList.FindInfo(DateTime::FromCivil(2024, 3, 13)));
}

TEST(AreaAdMgrCalendar, OneObjectForTheProcessThatOutlivesSceneLoads) {
    testing_support::Harness harness;
    AreaAdMgr* first = AreaAdMgr::Ins();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "AreaAdMgr");
    EXPECT_TRUE(first->gameObject().survivesSceneLoad());
    // A second call must return the existing object and not create another.
    EXPECT_EQ(AreaAdMgr::Ins(), first);
}

}  // namespace
