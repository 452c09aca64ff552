#pragma once
// The content registry: the six lists every text applier reads. Survives scene changes; a later copy
// stays inert. The lists are the shipped ones (LoadShippedContent) unless a test or tool points
// them elsewhere.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "game/content/ShippedContent.h"

namespace game {

class LocalizeManager : public engine::Behaviour {
  public:
    static LocalizeManager* Instance;

    const ::game::ItemConfigList* ItemConfigList = nullptr;
    const ::game::ToolConfigList* ToolConfigList = nullptr;
    const ::game::TranslateConfigList* TranslateConfigList = nullptr;
    const ::game::TutorialConfigList* TutorialConfigList = nullptr;
    const ::game::DialogueConfigList* DialogueConfigList = nullptr;
    const ::game::NoteConfigList* NoteConfigList = nullptr;

    // Becomes Instance (unless one lives) and points every unset list at the shipped content.
    void Awake() override;
    void OnDestroy() override;
    // Points all six lists at the given set.
    void Use(const ContentLists& lists);

    static void Describe(engine::Fields<LocalizeManager>&) {}
};

// The lists the appliers read: the live registry's, or the shipped ones when there is none.
const ItemConfigList& CurrentItems();
const ToolConfigList& CurrentTools();
const TranslateConfigList& CurrentTranslates();
const TutorialConfigList& CurrentTutorials();
const DialogueConfigList& CurrentDialogues();
const NoteConfigList& CurrentNotes();

// Interface text id in the current language, cleaned as the applier cleans it (the last record of
// that number, as the applier takes); fallback when there is none.
std::string InterfaceText(int32_t id, const std::string& fallback);

}  // namespace game
