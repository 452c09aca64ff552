/*
 * Produces the words in a visitor's bubble: picks a dialogue line, finds its text in the current
 * language and puts an item's name into it.
 */
#include "game/visitors/VisitorLines.h"

#include "engine/Time.h"
#include "game/content/Configurator.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"
#include "game/deskday/Item.h"

namespace game {

std::string DialogueText(int32_t id) {
    for (const DialogueConfig& r : CurrentDialogues().Dialogues)
        if (r.Id == id) return DisplayCleanup(DialogueLine(r, CurrentLanguage()).value_or(std::string()));
    return {};
}

// At frame 125 with four lines, 125 % 4 picks index 1. The empty check also prevents a modulo by
// zero.
int32_t PickLine(const std::vector<int32_t>& lines) {
    if (lines.empty()) return -1;
    return lines[static_cast<size_t>(engine::Time::frameCount) % lines.size()];
}

std::string ItemDisplayName(const Item& item) {
    // The record is looked up rather than applied: a template is only read.
    if (const auto* c = item.GetComponent<Configurator>()) {
        // A configured item whose record is missing, or has no name in this language, shows "!";
        // "?" is kept for an unconfigured item with an empty ItemName.
        for (const ItemConfig& r : CurrentItems().Items)
            if (r.Id == c->Id) return ItemName(r, CurrentLanguage()).value_or("!");
        return "!";
    }
    return item.ItemName.empty() ? "?" : item.ItemName;
}

std::string NameInLine(std::string line, const std::string& name) {
    // Only the first '#' is replaced: "# or #" with "Lamp" becomes "Lamp or #".
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.replace(hash, 1, name);
    return line;
}

}  // namespace game
