#pragma once
// Where and when the game is played, for the publisher's side: whether the player's city (from an
// IP lookup) is one of the listed cities, and whether now is a working day, outside working hours or
// a weekend by the built-in 2024 calendar. Nothing in the game reads the verdicts yet; they are
// offered to publisher behaviour. One object "AreaAdMgr" for the process, reached through Ins().
//
// The clock is Beijing-minded: bjNow counts from 1970-01-01 08:00 on the device's local calendar and
// GetDateTime adds the count to the epoch's local time, so d is the device's local time on a UTC+8
// device and the local time shifted by (local offset - 8 h) elsewhere.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Routine.h"
#include "game/publisher/DateTime.h"
#include "game/publisher/IpLookup.h"
#include "game/publisher/SpecialDayList.h"

namespace game {

class AreaAdMgr : public engine::Behaviour {
  public:
    // The one instance: an existing object's, or a new object "AreaAdMgr" that survives scene loads.
    static AreaAdMgr* Ins();

    // Bound under their data names 是禁区 and 禁区判断; spelled in pinyin in code, because cppcheck
    // cannot read a file with non-ASCII names in it.
    bool shiJinQu = false;           // the player's city is a listed one; false until a lookup says so
    bool jinQuPanDuan = false;       // the lookup has been started (at most once per process)
    bool gotSpecialDayInfo = false;  // specialDayList is loaded
    static SpecialDayList specialDayList;
    static std::string holidayMsg;  // the built-in calendar: {"code":0,"holiday":{"MM-dd":{...},...}}

    // Read from config/iplookup.json in Awake; an empty endpoint means no request is ever made.
    IpLookupSettings lookupSettings;

    // Starts the IP lookup once; its answer is read on the main thread when it arrives.
    void RequestAdress();
    // Loads the calendar from holidayMsg once.
    void RequestSpecialDay();
    void CreateInstance();
    // A lookup is under way (its answer not yet read).
    bool LookupPending() const { return request_ != nullptr; }

    // Seconds from 1970-01-01 08:00:00 to the local date-time, both zone-less; 0 means no usable clock.
    static int bjNow();
    // The epoch's local date-time plus the given seconds.
    static DateTime GetDateTime(int seconds);
    static bool IsFreeTime(const DateTime& d);   // before 07:00 or from 20:00
    static bool IsWeekendIn(const DateTime& d);  // Saturday or Sunday
    static bool InFreeTime();
    static bool IsWeekend();
    bool IsWorkDay() const;

    static bool IsListedCity(const std::string& city);

    // Tests fix the wall clock; an empty function restores the system's.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(engine::Fields<AreaAdMgr>& f);

  private:
    engine::Routine AwaitAddress();
    void TakeAddress(const IpLookupAnswer& answer);

    static AreaAdMgr* ins_;
    std::unique_ptr<IpLookup> request_;
};

}  // namespace game
