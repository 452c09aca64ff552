/*
 * Answers two questions for publisher code: is the player in a listed city, and is it working time
 * now. The city comes from an asynchronous lookup: RequestAdress starts it, AwaitAddress waits for
 * it and TakeAddress stores the verdict. The time answers come from the clock through bjNow and
 * GetDateTime, which must be used as a pair, and IsWorkDay also consults the holiday table that
 * RequestSpecialDay loads. The table and the clock override are shared by the whole process, while
 * the flags and the running request belong to the object.
 */
#include "game/publisher/AreaAdMgr.h"

// Must precede the pcre2.h include: it makes the unsuffixed pcre2 names used below mean the 8-bit
// library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "game/publisher/AddressResponseBody.h"

namespace game {

CLAIMDESK_COMPONENT(AreaAdMgr);

AreaAdMgr* AreaAdMgr::ins_ = nullptr;
SpecialDayList AreaAdMgr::specialDayList;

// Each record begins with "holiday" and holds no nested object: the extraction depends on both.
std::string AreaAdMgr::holidayMsg = R"json(
{"code":0,"holiday":{
"01-01":{"holiday":true,"name":"元旦","wage":3,"date":"2024-01-01","rest":1},
"02-04":{"holiday":false,"name":"春节前补班","wage":1,"after":false,"target":"春节","date":"2024-02-04","rest":29},
"02-10":{"holiday":true,"name":"初一","wage":3,"date":"2024-02-10","rest":35},
"02-11":{"holiday":true,"name":"初二","wage":3,"date":"2024-02-11","rest":1},
"02-12":{"holiday":true,"name":"初三","wage":3,"date":"2024-02-12","rest":1},
"02-13":{"holiday":true,"name":"初四","wage":2,"date":"2024-02-13","rest":1},
"02-14":{"holiday":true,"name":"初五","wage":2,"date":"2024-02-14","rest":1},
"02-15":{"holiday":true,"name":"初六","wage":2,"date":"2024-02-15","rest":1},
"02-16":{"holiday":true,"name":"初七","wage":2,"date":"2024-02-16","rest":1},
"02-17":{"holiday":true,"name":"初八","wage":2,"date":"2024-02-17","rest":1},
"02-18":{"holiday":false,"name":"春节后补班","wage":1,"after":true,"target":"春节","date":"2024-02-18","rest":1},
"04-04":{"holiday":true,"name":"清明节","wage":3,"date":"2024-04-04","rest":9},
"04-05":{"holiday":true,"name":"清明节","wage":2,"date":"2024-04-05","rest":1},
"04-06":{"holiday":true,"name":"清明节","wage":2,"date":"2024-04-06","rest":1},
"04-07":{"holiday":false,"name":"清明节后补班","wage":1,"after":true,"target":"清明节","date":"2024-04-07","rest":1},
"04-28":{"holiday":false,"name":"劳动节前补班","wage":1,"after":false,"target":"劳动节","date":"2024-04-28","rest":21},
"05-01":{"holiday":true,"name":"劳动节","wage":3,"date":"2024-05-01","rest":24},
"05-02":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-02","rest":1},
"05-03":{"holiday":true,"name":"劳动节","wage":3,"date":"2024-05-03","rest":1},
"05-04":{"holiday":true,"name":"劳动节","wage":3,"date":"2024-05-04","rest":1},
"05-05":{"holiday":true,"name":"劳动节","wage":3,"date":"2024-05-05","rest":1},
"05-11":{"holiday":false,"name":"劳动节后补班","wage":1,"after":true,"target":"劳动节","date":"2024-05-11","rest":5},
"06-08":{"holiday":true,"name":"端午节","wage":2,"date":"2024-06-08","rest":1},
"06-09":{"holiday":true,"name":"端午节","wage":2,"date":"2024-06-09","rest":1},
"06-10":{"holiday":true,"name":"端午节","wage":3,"date":"2024-06-10","rest":1},
"09-14":{"holiday":false,"name":"中秋节前补班","wage":1,"after":false,"target":"中秋节","date":"2024-09-14","rest":90},
"09-15":{"holiday":true,"name":"中秋节","wage":2,"date":"2024-09-15","rest":91},
"09-16":{"holiday":true,"name":"中秋节","wage":2,"date":"2024-09-16"},
"09-17":{"holiday":true,"name":"中秋节","wage":3,"date":"2024-09-17"},
"09-29":{"holiday":false,"name":"国庆节前补班","wage":1,"after":false,"target":"国庆节","date":"2024-09-29","rest":11},
"10-01":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-01","rest":13},
"10-02":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-02","rest":1},
"10-03":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-03","rest":1},
"10-04":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-04"},
"10-05":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-05","rest":1},
"10-06":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-06","rest":1},
"10-07":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-07","rest":1},
"10-12":{"holiday":false,"name":"国庆节后补班","wage":1,"after":true,"target":"国庆节","date":"2024-10-12"}}})json";

namespace {

constexpr int64_t kBeijingOffset = 8 * 3600;

// A function-local static is built on first use, so SetClock works however early it is called.
AreaAdMgr::Clock& WallClock() {
    static AreaAdMgr::Clock clock;
    return clock;
}

std::chrono::system_clock::time_point Now() {
    return WallClock() ? WallClock()() : std::chrono::system_clock::now();
}

// The local zone's offset from UTC at that instant, in seconds (its history included).
int64_t LocalOffset(std::time_t at) {
    // tm_gmtoff is positive east of Greenwich: 28800 on a UTC+8 device.
    std::tm local{};
    localtime_r(&at, &local);
    return local.tm_gmtoff;
}

// Every record of the calendar text, each with its trailing comma.
std::string RecordsOf(const std::string& text) {
    int err = 0;
    PCRE2_SIZE where = 0;
    // A match runs from {"holiday" to the first closing brace. The outer object opens with "code",
    // so it is not taken for a record. Matching is by bytes, which suits the Chinese names because
    // no byte of a multi-byte UTF-8 character equals a brace.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(R"re({"holiday"[^}]*},?)re"),
                                     PCRE2_ZERO_TERMINATED, 0, &err, &where, nullptr);
    // An empty result still gives the caller a well-formed, empty specialDays array.
    if (!code) return {};
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    std::string records;
    PCRE2_SIZE start = 0;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    // A count above zero is a match; no match and errors are both negative and end the loop.
    while (start <= text.size() && pcre2_match(code, subject, text.size(), start, 0, match, nullptr) > 0) {
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(match);
        records.append(text, range[0], range[1] - range[0]);
        // Continues after the match. The other branch steps one byte past an empty match, so a
        // changed pattern could not loop forever.
        start = range[1] > range[0] ? range[1] : range[0] + 1;
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return records;
}

IpLookupSettings ReadSettings() {
    IpLookupSettings settings;
    const std::string path = engine::Assets::Path("config/iplookup.json");
    const auto text = engine::ReadFile(path);
    // A file that cannot be read leaves the default settings without a word; one that reads but
    // lacks a string endpoint gets the warning below.
    if (!text) return settings;
    // Bad JSON yields a discarded value, which is not an object and so ends in the warning as
    // well.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object() && doc.contains("endpoint") && doc["endpoint"].is_string())
        settings.endpoint = doc["endpoint"].get<std::string>();
    else
        engine::Log::Warning(path + ": expected {\"endpoint\": \"https://...\"}; no IP lookup");
    return settings;
}

}  // namespace

AreaAdMgr* AreaAdMgr::Ins() {
    if (ins_) return ins_;
    // Covers an object that exists but has not yet registered itself in Awake, so no second one is
    // created.
    if (auto* existing = engine::GameObject::FindObjectOfType<AreaAdMgr>(true)) return existing;
    engine::GameObject* obj = engine::SceneManager::CreateObject("AreaAdMgr");
    engine::GameObject::DontDestroyOnLoad(obj);
    return obj->AddComponent<AreaAdMgr>();
}

void AreaAdMgr::Awake() {
    // A later object returns before reading the settings and does not replace the instance.
    if (ins_ && ins_ != this) return;  // the first one stays in charge
    ins_ = this;
    lookupSettings = ReadSettings();
}

void AreaAdMgr::OnDestroy() {
    // A surplus object going away must not unregister the one in charge.
    if (ins_ == this) ins_ = nullptr;
    request_.reset();  // stops a transfer still running
}

void AreaAdMgr::CreateInstance() {
    RequestAdress();
    RequestSpecialDay();
}

void AreaAdMgr::RequestAdress() {
    if (jinQuPanDuan) return;
    // Set before the endpoint test, so a call without an endpoint also counts as the one attempt.
    jinQuPanDuan = true;
    if (lookupSettings.endpoint.empty()) return;  // no endpoint set: the game makes no connection
    // The request must exist before the routine starts, because AwaitAddress takes a null request
    // to mean shutdown.
    request_ = std::make_unique<IpLookup>(lookupSettings);
    StartRoutine(AwaitAddress());
}

engine::Routine AreaAdMgr::AwaitAddress() {
    // OnDestroy clears request_, so the null test both ends the wait and keeps Done from being
    // called on nothing.
    co_await engine::Until([this] { return !request_ || request_->Done(); });
    if (!request_) co_return;  // shut down mid-way
    TakeAddress(request_->Answer());
    // Released only after TakeAddress, which reads the answer through a reference; LookupPending
    // therefore stays true until the verdict is stored.
    request_.reset();
}

void AreaAdMgr::TakeAddress(const IpLookupAnswer& answer) {
    // Starts as the lookup's own error. Read replaces it when the answer arrived but does not
    // parse, so one warning serves both failures, and shiJinQu keeps its value in either case.
    std::string error = answer.error;
    AddressResponseBody body;
    if (answer.ok && AddressResponseBody::Read(answer.body, body, error)) {
        engine::Log::Info(body.data.city);
        shiJinQu = IsListedCity(body.data.city);
        return;
    }
    engine::Log::Warning("Failed to get city address: " + error);
}

bool AreaAdMgr::IsListedCity(const std::string& city) {
    static const std::array<std::string, 3> listed = {"深圳市", "成都市", "南京市"};
    // The whole name must match byte for byte, including the final 市.
    for (const std::string& name : listed)
        if (city == name) return true;
    return false;
}

void AreaAdMgr::RequestSpecialDay() {
    if (gotSpecialDayInfo) return;
    // Joins the records into an array and drops their "MM-dd" keys; each record still carries its
    // full date.
    const std::string text = "{\"specialDays\":[" + RecordsOf(holidayMsg) + "]}";
    std::string error;
    if (!SpecialDayList::Read(text, specialDayList, error))
        engine::Log::Error("the holiday table does not read: " + error);
    // Set after a failed read too, so this object reports a bad table once.
    gotSpecialDayInfo = true;
}

int AreaAdMgr::bjNow() {
    using namespace std::chrono;
    const auto now = Now();
    // Floor, not truncation, keeps the fraction between 0 and 1 even for times before 1970.
    const auto whole = floor<seconds>(now);
    const double fraction = duration<double>(now - whole).count();
    const int64_t unix = whole.time_since_epoch().count();
    const int64_t local = unix + LocalOffset(static_cast<std::time_t>(unix));
    // At 2024-01-01 08:00 UTC (1704096000), a UTC+8 device adds 28800 and subtracts 28800, giving
    // 1704096000. A UTC device adds 0 and gives 1704067200. The fraction rounds to the nearest
    // second.
    return static_cast<int>(std::llround(static_cast<double>(local - kBeijingOffset) + fraction));
}

DateTime AreaAdMgr::GetDateTime(int seconds) {
    // Uses the zone's offset at the epoch, not today's. On a UTC+8 device it restores the 28800
    // that bjNow took off, so the example there reads 16:00; on a UTC device it adds 0 and reads
    // 00:00.
    return {LocalOffset(0) + seconds};
}

bool AreaAdMgr::IsFreeTime(const DateTime& d) {
    // Working hours run from 07:00:00 to 19:59:59.
    return d.Hour() < 7 || d.Hour() >= 20;
}

bool AreaAdMgr::IsWeekendIn(const DateTime& d) {
    return d.DayOfWeek() == 0 || d.DayOfWeek() == 6;
}

bool AreaAdMgr::InFreeTime() {
    const int now = bjNow();
    // Zero stands for an unusable clock and is treated as working time: this and IsWeekend answer
    // false, IsWorkDay answers true.
    if (now == 0) return false;
    const DateTime d = GetDateTime(now);
    return IsFreeTime(d) || IsWeekendIn(d);
}

bool AreaAdMgr::IsWeekend() {
    const int now = bjNow();
    return now != 0 && IsWeekendIn(GetDateTime(now));
}

bool AreaAdMgr::IsWorkDay() const {
    const int now = bjNow();
    if (now == 0) return true;
    const DateTime d = GetDateTime(now);
    // A calendar record outranks the weekday. Sunday 2024-02-04 is marked as not a holiday, so
    // 10:00 counts as work and 21:00 does not; Monday 2024-02-12 is a holiday at every hour. Dates
    // without a record fall through to the weekday and hour rule, so load the table with
    // RequestSpecialDay first.
    if (const auto record = specialDayList.FindInfo(d)) return !IsFreeTime(d) && !record->holiday;
    return !InFreeTime();
}

void AreaAdMgr::SetClock(Clock clock) {
    WallClock() = std::move(clock);
}

void AreaAdMgr::Describe(engine::Fields<AreaAdMgr>& f) {
    f.Field("是禁区", &AreaAdMgr::shiJinQu);
    f.Field("禁区判断", &AreaAdMgr::jinQuPanDuan);
    f.Field("gotSpecialDayInfo", &AreaAdMgr::gotSpecialDayInfo);
}

}  // namespace game
