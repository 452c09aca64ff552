#pragma once
// An authored paragraph for long texts that do not come from the sheet: the English (default) text and
// the translations joined by "&&" in the order Sc Tc Tr J K G S F P R.
#include <cstdint>
#include <string>

#include "engine/Fields.h"

namespace game {

struct ParagraphSO {
    int32_t id = 0;
    std::string description;        // shown for English, Polish and any language without its part
    std::string descriptionLocale;  // "Sc&&Tc&&Tr&&J&&K&&G&&S&&F&&P&&R"
    bool isTranslated = true;

    static void Describe(engine::Fields<ParagraphSO>& f) {
        f.Field("id", &ParagraphSO::id)
            .Field("description", &ParagraphSO::description)
            .Field("descriptionLocale", &ParagraphSO::descriptionLocale)
            .Field("isTranslated", &ParagraphSO::isTranslated);
    }
};

}  // namespace game
