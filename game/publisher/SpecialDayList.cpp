/*
 * Turns the calendar's JSON into records and finds a day by comparing date strings. Read fills a
 * local list and moves it to the caller only after the last record has converted.
 */
#include "game/publisher/SpecialDayList.h"

#include <nlohmann/json.hpp>

#include "game/publisher/JsonField.h"

namespace game {

namespace {

// 7 becomes "07"; 12 stays "12".
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::optional<SpecialDay> SpecialDayList::FindInfo(const DateTime& d) const {
    // 5 March 2024 gives "2024-03-05"; a record written "2024-3-5" would not match.
    const std::string key = std::to_string(d.Year()) + "-" + TwoDigits(d.Month()) + "-" + TwoDigits(d.Day());
    for (const SpecialDay& day : specialDays)
        if (day.date == key) return day;
    return std::nullopt;
}

bool SpecialDayList::Read(const std::string& json, SpecialDayList& out, std::string& error) {
    // The false turns parse exceptions off; malformed text comes back as a discarded value, tested
    // next.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("specialDays") ||
        !doc["specialDays"].is_array()) {
        error = "expected {\"specialDays\":[...]}";
        return false;
    }
    SpecialDayList list;
    // One wrongly typed field, such as "wage":"3", throws and fails the whole read, good records
    // included.
    try {
        for (const auto& record : doc["specialDays"]) {
            SpecialDay day;
            TakeJsonField(record, "holiday", day.holiday);
            TakeJsonField(record, "name", day.name);
            TakeJsonField(record, "wage", day.wage);
            TakeJsonField(record, "after", day.after);
            TakeJsonField(record, "date", day.date);
            TakeJsonField(record, "rest", day.rest);
            list.specialDays.push_back(std::move(day));
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(list);
    return true;
}

}  // namespace game
