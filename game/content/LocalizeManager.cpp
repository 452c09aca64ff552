/*
 * Keeps one registry of six content lists and serves them to the code that writes texts. Awake
 * claims Instance and fills the lists; the Current functions go through Pick, which looks at
 * Instance on each call, so lists set by Use count from the next read. InterfaceText builds on
 * this to turn a record number into cleaned text.
 */
#include "game/content/LocalizeManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/content/Language.h"

namespace game {

LocalizeManager* LocalizeManager::Instance = nullptr;

void LocalizeManager::Awake() {
    if (Instance && Instance != this) return;  // the first one stays in charge
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    const ContentLists& c = ShippedContent();
    // A list already set before Awake keeps its target; only null pointers are filled.
    if (!ItemConfigList) ItemConfigList = &c.Items;
    if (!ToolConfigList) ToolConfigList = &c.Tools;
    if (!TranslateConfigList) TranslateConfigList = &c.Translates;
    if (!TutorialConfigList) TutorialConfigList = &c.Tutorials;
    if (!DialogueConfigList) DialogueConfigList = &c.Dialogues;
    if (!NoteConfigList) NoteConfigList = &c.Notes;
}

void LocalizeManager::OnDestroy() {
    // A later copy that stayed inert must not clear the pointer to the live registry when it is
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

// Only addresses are kept, so the given set must outlive its use here.
void LocalizeManager::Use(const ContentLists& lists) {
    ItemConfigList = &lists.Items;
    ToolConfigList = &lists.Tools;
    TranslateConfigList = &lists.Translates;
    TutorialConfigList = &lists.Tutorials;
    DialogueConfigList = &lists.Dialogues;
    NoteConfigList = &lists.Notes;
}

namespace {
// The member pointer says which list to read; shipped serves both when no registry lives and when
// that one list is null.
template <class List>
const List& Pick(const List* LocalizeManager::*member, const List& shipped) {
    const LocalizeManager* m = LocalizeManager::Instance;
    return m && m->*member ? *(m->*member) : shipped;
}
}  // namespace

const ItemConfigList& CurrentItems() {
    return Pick(&LocalizeManager::ItemConfigList, ShippedContent().Items);
}
const ToolConfigList& CurrentTools() {
    return Pick(&LocalizeManager::ToolConfigList, ShippedContent().Tools);
}
const TranslateConfigList& CurrentTranslates() {
    return Pick(&LocalizeManager::TranslateConfigList, ShippedContent().Translates);
}
const TutorialConfigList& CurrentTutorials() {
    return Pick(&LocalizeManager::TutorialConfigList, ShippedContent().Tutorials);
}
const DialogueConfigList& CurrentDialogues() {
    return Pick(&LocalizeManager::DialogueConfigList, ShippedContent().Dialogues);
}
const NoteConfigList& CurrentNotes() {
    return Pick(&LocalizeManager::NoteConfigList, ShippedContent().Notes);
}

std::string InterfaceText(int32_t id, const std::string& fallback) {
    const TranslateConfig* found = nullptr;
    // The loop has no break, so a later record with the same Id replaces an earlier find.
    for (const TranslateConfig& r : CurrentTranslates().Translates)
        if (r.Id == id) found = &r;
    if (!found) return fallback;
    const CellText& t = Translation(*found, CurrentLanguage());
    return t && !t->empty() ? DisplayCleanup(*t) : fallback;
}

CLAIMDESK_COMPONENT(LocalizeManager);

}  // namespace game
