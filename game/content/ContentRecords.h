/*
 * Defines the in-memory shape of the game's content tables and ties each field to the sheet column
 * that fills it. A record's DescribeColumns pairs column names with member pointers, and a list
 * struct keeps the records in order beside the spreadsheet keys they come from. The lists share no
 * base class, only the same member names (Record, kName, SheetId, GridId, Records()), which lets
 * templates treat them alike. The language accessors in Language.cpp build field names from the
 * suffixes declared here, so the two must change together.
 */
#pragma once
// The six content records and their lists. Every record is a plain value holder: integers start at 0
// and every text is absent until a non-empty sheet cell fills it. Text fields end in a language
// suffix and are declared in the sheet's column order: En Tr Sc Tc J K G S F P R Pl.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/content/Columns.h"

namespace game {

using CellText = std::optional<std::string>;

// One kind of lost item. Id equals the record's position in the item list.
struct ItemConfig {
    // Doubles as the index into ItemConfigList::Items, so removing or reordering records means
    // renumbering: with Ids 0, 1, 2, dropping the middle record leaves Id 2 at position 1.
    int32_t Id = 0;
    int32_t Value = 0;
    int32_t Rarity = 0;
    // The one text here without a language suffix: there are no variants to choose from, so a desk
    // item gets the same category whatever the language.
    CellText Category;
    // English is the fallback for the other languages: ItemName() returns this field when the
    // wanted one is absent or empty, so a gap here leaves those languages without a name too.
    CellText NameEn;
    CellText NameTr;
    CellText NameSc;
    CellText NameTc;
    CellText NameJ;
    CellText NameK;
    CellText NameG;
    CellText NameS;
    CellText NameF;
    CellText NameP;
    CellText NameR;
    CellText NamePl;

    // The quoted column name and the member pointer are separate, so renaming a member alone does
    // not rename its column. A text field left out here has no column bound to it and stays
    // absent, and the accessors then fall back to English.
    static void DescribeColumns(Columns<ItemConfig>& c) {
        c.Column("Id", &ItemConfig::Id);
        c.Column("Value", &ItemConfig::Value);
        c.Column("Rarity", &ItemConfig::Rarity);
        c.Column("Category", &ItemConfig::Category);
        c.Column("NameEn", &ItemConfig::NameEn);
        c.Column("NameTr", &ItemConfig::NameTr);
        c.Column("NameSc", &ItemConfig::NameSc);
        c.Column("NameTc", &ItemConfig::NameTc);
        c.Column("NameJ", &ItemConfig::NameJ);
        c.Column("NameK", &ItemConfig::NameK);
        c.Column("NameG", &ItemConfig::NameG);
        c.Column("NameS", &ItemConfig::NameS);
        c.Column("NameF", &ItemConfig::NameF);
        c.Column("NameP", &ItemConfig::NameP);
        c.Column("NameR", &ItemConfig::NameR);
        c.Column("NamePl", &ItemConfig::NamePl);
    }
};

// One tool that can be bought; Id matches the tool object's ToolId.
struct ToolConfig {
    int32_t Id = 0;
    // Reaches the tool object as ToolValue, through the Tool writer in ConfigWriters.
    int32_t Cost = 0;
    // Name and Function alternate, so each language takes two neighbouring columns. They fall back
    // to English separately: with NameG filled and FunctionG absent, German shows its own name
    // with the English function text.
    CellText NameEn;
    CellText FunctionEn;
    CellText NameTr;
    CellText FunctionTr;
    CellText NameSc;
    CellText FunctionSc;
    CellText NameTc;
    CellText FunctionTc;
    CellText NameJ;
    CellText FunctionJ;
    CellText NameK;
    CellText FunctionK;
    CellText NameG;
    CellText FunctionG;
    CellText NameS;
    CellText FunctionS;
    CellText NameF;
    CellText FunctionF;
    CellText NameP;
    CellText FunctionP;
    CellText NameR;
    CellText FunctionR;
    CellText NamePl;
    CellText FunctionPl;

    // The text fields share one type, so swapping &ToolConfig::NameG and &ToolConfig::FunctionG
    // would still compile and put German names where the function texts belong. Check each pair by
    // eye when editing.
    static void DescribeColumns(Columns<ToolConfig>& c) {
        c.Column("Id", &ToolConfig::Id);
        c.Column("Cost", &ToolConfig::Cost);
        c.Column("NameEn", &ToolConfig::NameEn);
        c.Column("FunctionEn", &ToolConfig::FunctionEn);
        c.Column("NameTr", &ToolConfig::NameTr);
        c.Column("FunctionTr", &ToolConfig::FunctionTr);
        c.Column("NameSc", &ToolConfig::NameSc);
        c.Column("FunctionSc", &ToolConfig::FunctionSc);
        c.Column("NameTc", &ToolConfig::NameTc);
        c.Column("FunctionTc", &ToolConfig::FunctionTc);
        c.Column("NameJ", &ToolConfig::NameJ);
        c.Column("FunctionJ", &ToolConfig::FunctionJ);
        c.Column("NameK", &ToolConfig::NameK);
        c.Column("FunctionK", &ToolConfig::FunctionK);
        c.Column("NameG", &ToolConfig::NameG);
        c.Column("FunctionG", &ToolConfig::FunctionG);
        c.Column("NameS", &ToolConfig::NameS);
        c.Column("FunctionS", &ToolConfig::FunctionS);
        c.Column("NameF", &ToolConfig::NameF);
        c.Column("FunctionF", &ToolConfig::FunctionF);
        c.Column("NameP", &ToolConfig::NameP);
        c.Column("FunctionP", &ToolConfig::FunctionP);
        c.Column("NameR", &ToolConfig::NameR);
        c.Column("FunctionR", &ToolConfig::FunctionR);
        c.Column("NamePl", &ToolConfig::NamePl);
        c.Column("FunctionPl", &ToolConfig::FunctionPl);
    }
};

// One line spoken by an introduction visitor.
struct DialogueConfig {
    // Unlike an item's Id, nothing here ties this number to the record's position, so find a line
    // by comparing Ids rather than by indexing the list.
    int32_t Id = 0;
    CellText DialogueEn;
    CellText DialogueTr;
    CellText DialogueSc;
    CellText DialogueTc;
    CellText DialogueJ;
    CellText DialogueK;
    CellText DialogueG;
    CellText DialogueS;
    CellText DialogueF;
    CellText DialogueP;
    CellText DialogueR;
    CellText DialoguePl;

    // The column order differs from the language index order: German is the seventh text column
    // here but index 1 in Languages(). The accessors name each member explicitly, so the two
    // orders need not match.
    static void DescribeColumns(Columns<DialogueConfig>& c) {
        c.Column("Id", &DialogueConfig::Id);
        c.Column("DialogueEn", &DialogueConfig::DialogueEn);
        c.Column("DialogueTr", &DialogueConfig::DialogueTr);
        c.Column("DialogueSc", &DialogueConfig::DialogueSc);
        c.Column("DialogueTc", &DialogueConfig::DialogueTc);
        c.Column("DialogueJ", &DialogueConfig::DialogueJ);
        c.Column("DialogueK", &DialogueConfig::DialogueK);
        c.Column("DialogueG", &DialogueConfig::DialogueG);
        c.Column("DialogueS", &DialogueConfig::DialogueS);
        c.Column("DialogueF", &DialogueConfig::DialogueF);
        c.Column("DialogueP", &DialogueConfig::DialogueP);
        c.Column("DialogueR", &DialogueConfig::DialogueR);
        c.Column("DialoguePl", &DialogueConfig::DialoguePl);
    }
};

// The text of one special note.
struct NoteConfig {
    // The starting value 0 is also a possible Id, so it cannot be read as "not set".
    int32_t Id = 0;
    CellText NoteEn;
    CellText NoteTr;
    CellText NoteSc;
    CellText NoteTc;
    CellText NoteJ;
    CellText NoteK;
    CellText NoteG;
    CellText NoteS;
    CellText NoteF;
    CellText NoteP;
    CellText NoteR;
    CellText NotePl;

    // A further language needs a field and a Column line in each record, plus entries in
    // Languages(), the native names and CLAIMDESK_BY_LANGUAGE. Once the macro names the new
    // suffix, a record without that field stops compiling; a forgotten Column line does not.
    static void DescribeColumns(Columns<NoteConfig>& c) {
        c.Column("Id", &NoteConfig::Id);
        c.Column("NoteEn", &NoteConfig::NoteEn);
        c.Column("NoteTr", &NoteConfig::NoteTr);
        c.Column("NoteSc", &NoteConfig::NoteSc);
        c.Column("NoteTc", &NoteConfig::NoteTc);
        c.Column("NoteJ", &NoteConfig::NoteJ);
        c.Column("NoteK", &NoteConfig::NoteK);
        c.Column("NoteG", &NoteConfig::NoteG);
        c.Column("NoteS", &NoteConfig::NoteS);
        c.Column("NoteF", &NoteConfig::NoteF);
        c.Column("NoteP", &NoteConfig::NoteP);
        c.Column("NoteR", &NoteConfig::NoteR);
        c.Column("NotePl", &NoteConfig::NotePl);
    }
};

// One interface text: labels, buttons, name tags, customer requests, panel texts.
struct TranslateConfig {
    // Scene objects hold this number in Configurator::Id, so renumbering a record changes which
    // text they show.
    int32_t Id = 0;
    CellText TranslationEn;
    CellText TranslationTr;
    CellText TranslationSc;
    CellText TranslationTc;
    CellText TranslationJ;
    CellText TranslationK;
    CellText TranslationG;
    CellText TranslationS;
    CellText TranslationF;
    CellText TranslationP;
    CellText TranslationR;
    CellText TranslationPl;

    // The prefix matters beyond the column names: Translation() hands it to the macro, which
    // pastes it onto each suffix, so Translation and Sc give TranslationSc.
    static void DescribeColumns(Columns<TranslateConfig>& c) {
        c.Column("Id", &TranslateConfig::Id);
        c.Column("TranslationEn", &TranslateConfig::TranslationEn);
        c.Column("TranslationTr", &TranslateConfig::TranslationTr);
        c.Column("TranslationSc", &TranslateConfig::TranslationSc);
        c.Column("TranslationTc", &TranslateConfig::TranslationTc);
        c.Column("TranslationJ", &TranslateConfig::TranslationJ);
        c.Column("TranslationK", &TranslateConfig::TranslationK);
        c.Column("TranslationG", &TranslateConfig::TranslationG);
        c.Column("TranslationS", &TranslateConfig::TranslationS);
        c.Column("TranslationF", &TranslateConfig::TranslationF);
        c.Column("TranslationP", &TranslateConfig::TranslationP);
        c.Column("TranslationR", &TranslateConfig::TranslationR);
        c.Column("TranslationPl", &TranslateConfig::TranslationPl);
    }
};

// One tutorial step's bubble; a step is its position in the list.
struct TutorialConfig {
    // With no Id to search by, inserting a step at position 2 makes the old step 2 into step 3,
    // and whatever asks for step 2 by number gets the new text.
    CellText TitleEn;
    CellText DescriptionEn;
    CellText TitleTr;
    CellText DescriptionTr;
    CellText TitleSc;
    CellText DescriptionSc;
    CellText TitleTc;
    CellText DescriptionTc;
    CellText TitleJ;
    CellText DescriptionJ;
    CellText TitleK;
    CellText DescriptionK;
    CellText TitleG;
    CellText DescriptionG;
    CellText TitleS;
    CellText DescriptionS;
    CellText TitleF;
    CellText DescriptionF;
    CellText TitleP;
    CellText DescriptionP;
    CellText TitleR;
    CellText DescriptionR;
    CellText TitlePl;
    CellText DescriptionPl;

    // Binds no Id column, so the order of TutorialConfigList::Tutorials alone identifies a step.
    static void DescribeColumns(Columns<TutorialConfig>& c) {
        c.Column("TitleEn", &TutorialConfig::TitleEn);
        c.Column("DescriptionEn", &TutorialConfig::DescriptionEn);
        c.Column("TitleTr", &TutorialConfig::TitleTr);
        c.Column("DescriptionTr", &TutorialConfig::DescriptionTr);
        c.Column("TitleSc", &TutorialConfig::TitleSc);
        c.Column("DescriptionSc", &TutorialConfig::DescriptionSc);
        c.Column("TitleTc", &TutorialConfig::TitleTc);
        c.Column("DescriptionTc", &TutorialConfig::DescriptionTc);
        c.Column("TitleJ", &TutorialConfig::TitleJ);
        c.Column("DescriptionJ", &TutorialConfig::DescriptionJ);
        c.Column("TitleK", &TutorialConfig::TitleK);
        c.Column("DescriptionK", &TutorialConfig::DescriptionK);
        c.Column("TitleG", &TutorialConfig::TitleG);
        c.Column("DescriptionG", &TutorialConfig::DescriptionG);
        c.Column("TitleS", &TutorialConfig::TitleS);
        c.Column("DescriptionS", &TutorialConfig::DescriptionS);
        c.Column("TitleF", &TutorialConfig::TitleF);
        c.Column("DescriptionF", &TutorialConfig::DescriptionF);
        c.Column("TitleP", &TutorialConfig::TitleP);
        c.Column("DescriptionP", &TutorialConfig::DescriptionP);
        c.Column("TitleR", &TutorialConfig::TitleR);
        c.Column("DescriptionR", &TutorialConfig::DescriptionR);
        c.Column("TitlePl", &TutorialConfig::TitlePl);
        c.Column("DescriptionPl", &TutorialConfig::DescriptionPl);
    }
};

// A content list: its ordered records plus where they come from in the shared spreadsheet (the
// document key and the sheet number inside it). Read-only while the game runs.
struct ItemConfigList {
    using Record = ItemConfig;
    // Static, so code that has only the list type can read the name without an instance.
    static constexpr const char* kName = "ItemConfigList";
    // Keep this in Id order, since an item's Id is its position here.
    std::vector<ItemConfig> Items;
    std::string SheetId;
    std::string GridId;
    // Gives the differently named vectors (Items, Tools, Notes and so on) one common name. It
    // returns a reference to the member, so a loader can fill the list in place.
    std::vector<ItemConfig>& Records() { return Items; }
    // The const overload lets readers that hold a const list walk the records without copying or
    // changing them.
    const std::vector<ItemConfig>& Records() const { return Items; }
};

// Follows the member pattern of ItemConfigList; a template written for one list relies on these
// exact names, so keep them when editing.
struct ToolConfigList {
    using Record = ToolConfig;
    static constexpr const char* kName = "ToolConfigList";
    std::vector<ToolConfig> Tools;
    std::string SheetId;
    std::string GridId;
    std::vector<ToolConfig>& Records() { return Tools; }
    const std::vector<ToolConfig>& Records() const { return Tools; }
};

// Record names the element type, from which a template can reach DialogueConfig::DescribeColumns
// without being told the type separately.
struct DialogueConfigList {
    using Record = DialogueConfig;
    static constexpr const char* kName = "DialogueConfigList";
    std::vector<DialogueConfig> Dialogues;
    std::string SheetId;
    std::string GridId;
    std::vector<DialogueConfig>& Records() { return Dialogues; }
    const std::vector<DialogueConfig>& Records() const { return Dialogues; }
};

struct NoteConfigList {
    using Record = NoteConfig;
    static constexpr const char* kName = "NoteConfigList";
    std::vector<NoteConfig> Notes;
    // Both keys are held as text, so a numeric sheet number keeps its exact spelling and needs no
    // conversion.
    std::string SheetId;
    std::string GridId;
    std::vector<NoteConfig>& Records() { return Notes; }
    const std::vector<NoteConfig>& Records() const { return Notes; }
};

struct TranslateConfigList {
    using Record = TranslateConfig;
    static constexpr const char* kName = "TranslateConfigList";
    std::vector<TranslateConfig> Translates;
    std::string SheetId;
    std::string GridId;
    std::vector<TranslateConfig>& Records() { return Translates; }
    const std::vector<TranslateConfig>& Records() const { return Translates; }
};

// The one list whose records have no Id, so generic code over all the lists cannot assume
// Record::Id exists.
struct TutorialConfigList {
    using Record = TutorialConfig;
    static constexpr const char* kName = "TutorialConfigList";
    std::vector<TutorialConfig> Tutorials;
    std::string SheetId;
    std::string GridId;
    std::vector<TutorialConfig>& Records() { return Tutorials; }
    const std::vector<TutorialConfig>& Records() const { return Tutorials; }
};

}  // namespace game
