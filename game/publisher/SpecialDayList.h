#pragma once
// The holiday calendar's records: official days off and the make-up working days that pay for them.
#include <optional>
#include <string>
#include <vector>

#include "game/publisher/DateTime.h"

namespace game {

struct SpecialDay {
    bool holiday = false;  // true: a day off; false: a make-up working day
    std::string name;
    int wage = 0;        // pay multiplier (read, not used)
    bool after = false;  // make-up day after the holiday rather than before (read, not used)
    std::string date;    // "yyyy-MM-dd"
    int rest = 0;        // days to the next rest day (read, not used)
};

struct SpecialDayList {
    std::vector<SpecialDay> specialDays;  // in table order

    // The first record whose date is d's "yyyy-MM-dd"; nothing when there is none.
    std::optional<SpecialDay> FindInfo(const DateTime& d) const;

    // Reads {"specialDays":[records]}; false (list untouched, error set) when the text is not that.
    static bool Read(const std::string& json, SpecialDayList& out, std::string& error);
};

}  // namespace game
