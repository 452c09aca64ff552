/*
 * Replaces a dropdown's entries with translated texts, matching Ids to entries by position; it
 * works on a copy of the options and hands the whole list back at the end.
 */
#include "game/presentation/LocalizedOptions.h"

#include "engine/Registry.h"
#include "engine/UIWidgets.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"

namespace game {

CLAIMDESK_COMPONENT(LocalizedOptions);

void LocalizedOptions::Describe(engine::Fields<LocalizedOptions>& f) {
    f.Field("Ids", &LocalizedOptions::Ids).Method("Apply", &LocalizedOptions::Apply);
}

void LocalizedOptions::Awake() {
    Apply();
}

void LocalizedOptions::Apply() {
    auto* d = GetComponent<engine::Dropdown>();
    if (!d) return;
    std::vector<std::string> opts = d->options;
    // The list grows to fit Ids but never shrinks: two authored entries and three Ids give three,
    // while entries beyond the end of Ids keep their text.
    opts.resize(std::max(opts.size(), Ids.size()));
    int lang = CurrentLanguage();
    for (size_t i = 0; i < Ids.size(); ++i)
        for (const TranslateConfig& r : CurrentTranslates().Records())
            if (r.Id == Ids[i]) {
                // A record without a translation in this language also leaves the entry alone, and
                // the search still ends at the first matching Id.
                if (const auto& t = Translation(r, lang)) opts[i] = DisplayCleanup(*t);
                break;
            }
    d->SetOptions(opts);
    d->RefreshShownValue();
}

}  // namespace game
