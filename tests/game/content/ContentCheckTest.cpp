// The shipped content: every number the game names has a record, and every record reads well in
// English and both Chinese scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "game/content/Configurator.h"
#include "game/content/ShippedContent.h"
#include "game/content/TextIds.h"
#include "game/content/ToolCatalogue.h"

using namespace game;

namespace {

// Loads the shipped lists and checks them against the numbers, ranges and text rules the game
// relies on. The load runs once, on the first call; later calls share the same lists, and a failed
// load is reported in each test that asks for them. The tests look records up by number and hand
// their texts to shared helpers that check presence and edges. Further tests put item names into
// request texts, and walk the scene and template files for numbers without a record. The last test
// works on a copy of the files, damages it, and checks that a failed load keeps the earlier
// records.
const ContentLists& Loaded() {
    static const bool ok = LoadShippedContent(CLAIMDESK_ASSET_DIR);
    EXPECT_TRUE(ok);
    return ShippedContent();
}

// A text the player reads: present, not blank, no stray white space from a damaged file.
void ExpectReadable(const CellText& t, const std::string& where) {
    // A fatal check in a helper returns from the helper only, so the calling test goes on to its
    // next text. Both checks must come before front and back, which need a text with at least one
    // character.
    ASSERT_TRUE(t.has_value()) << where << " is missing";
    ASSERT_FALSE(t->empty()) << where << " is empty";
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(t->front()))) << where << " starts with white space";
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(t->back()))) << where << " ends with white space";
}

// Returns the first record with that number, or null. The pointer goes into the list itself and
// holds only while the list is unchanged.
template <class R>
const R* FindById(const std::vector<R>& list, int32_t id) {
    for (const R& r : list)
        if (r.Id == id) return &r;
    return nullptr;
}

// FindById stops at the first match, so a repeated number would hide the later record from the
// other tests.
template <class R>
void ExpectUniqueIds(const std::vector<R>& list, const char* name) {
    std::set<int32_t> seen;
    for (const R& r : list) EXPECT_TRUE(seen.insert(r.Id).second) << name << " repeats number " << r.Id;
}

}  // namespace

TEST(ContentCheck, FilesAreInTheSheetExportForm) {
    for (const std::string& name : ContentListNames()) {
        auto text = engine::ReadFile(ContentListPath(std::string(CLAIMDESK_ASSET_DIR) + "/content", name));
        ASSERT_TRUE(text) << name;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the mark.
        EXPECT_EQ(text->rfind("\xEF\xBB\xBF", 0), 0u) << name << " must start with a byte-order mark";
        // One CRLF anywhere is enough here; the rows are not checked one by one.
        EXPECT_NE(text->find("\r\n"), std::string::npos) << name << " must use CRLF rows";
        EXPECT_NE(text->back(), '\n') << name << " must not end with a line break";
    }
}

TEST(ContentCheck, ItemsIdValueRarityAndNames) {
    const auto& items = Loaded().Items.Items;
    ASSERT_GE(items.size(), 60u);
    // Compared letter for letter with the cells, so a category renamed in the data must be renamed
    // here too, in exactly the same spelling.
    const std::set<std::string> categories = {"Boarding Pass", "Accesories", "Clothing", "Electronic",
                                              "Pharmacy",      "Personal",   "Item"};
    std::set<std::string> used;
    int veryCommon = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemConfig& it = items[i];
        const std::string where = "item " + std::to_string(i);
        // A row put in the middle of the list shifts the ones after it, so their Ids have to be
        // renumbered as well.
        EXPECT_EQ(it.Id, static_cast<int32_t>(i)) << where << ": Id must equal the position";
        EXPECT_GE(it.Value, 5) << where;
        EXPECT_LE(it.Value, 500) << where;
        // Rarity runs from 0 to 10, with 99 as a separate very common grade; 11 to 98 are refused.
        EXPECT_TRUE((it.Rarity >= 0 && it.Rarity <= 10) || it.Rarity == 99) << where;
        veryCommon += it.Rarity == 99;
        // Fatal, because the lines below read the category's text.
        ASSERT_TRUE(it.Category.has_value()) << where;
        EXPECT_TRUE(categories.count(*it.Category)) << where << ": unknown category " << *it.Category;
        used.insert(*it.Category);
        ExpectReadable(it.NameEn, where + " NameEn");
        ExpectReadable(it.NameSc, where + " NameSc");
        ExpectReadable(it.NameTc, where + " NameTc");
    }
    // Unknown categories are reported above; comparing the whole sets also catches a category that
    // no item uses any more.
    EXPECT_EQ(used, categories);
    EXPECT_GE(veryCommon, 2);
}

TEST(ContentCheck, ToolsOfTheThreeShops) {
    const auto& tools = Loaded().Tools.Tools;
    ExpectUniqueIds(tools, "tools");
    for (int shop = 0; shop < 3; ++shop) {
        for (int k = 0; k < ToolId::PerShop; ++k) {
            // Each shop has its own block of ten numbers: shop 2 with k = 3 is tool 23.
            const int32_t id = shop * 10 + k;
            const ToolConfig* t = FindById(tools, id);
            // Ends the test at the first missing tool, since the record is read right after.
            ASSERT_NE(t, nullptr) << "tool " << id;
            const std::string where = "tool " + std::to_string(id);
            EXPECT_GT(t->Cost, 0) << where;
            ExpectReadable(t->NameEn, where + " NameEn");
            ExpectReadable(t->FunctionEn, where + " FunctionEn");
            ExpectReadable(t->NameSc, where + " NameSc");
            ExpectReadable(t->FunctionSc, where + " FunctionSc");
            ExpectReadable(t->NameTc, where + " NameTc");
            ExpectReadable(t->FunctionTc, where + " FunctionTc");
        }
    }
    // Looked up through their constants, so an extension moved outside the three blocks still
    // needs a record.
    for (int32_t ext :
         {ToolId::DeskExtensionMall, ToolId::DeskExtensionSecurity, ToolId::DeskExtensionBlackMarket})
        EXPECT_NE(FindById(tools, ext), nullptr);
}

TEST(ContentCheck, ToolPlansCoverEveryAbilityAndUpgradeEarlierTools) {
    std::set<ToolAbility> abilities;
    bool someUpgrade = false;
    for (size_t i = 0; i < kToolPlans.size(); ++i) {
        const ToolPlan& p = kToolPlans[i];
        // A plan's position is its tool number. The direct indexing by OldVersion and by the
        // extension numbers below depends on this.
        EXPECT_EQ(p.ToolId, static_cast<int32_t>(i));
        abilities.insert(p.Ability);
        // A negative OldVersion marks a tool that upgrades nothing.
        if (p.OldVersion >= 0) {
            someUpgrade = true;
            // An upgrade always points to a smaller number, so following OldVersion from tool to
            // tool must end and cannot go round in a circle.
            EXPECT_LT(p.OldVersion, p.ToolId) << "tool " << p.ToolId;
            EXPECT_GT(p.WaitDay, 0) << "tool " << p.ToolId;
            // An upgrade keeps the ability of the tool it replaces; plans without an ability are
            // left out of this rule.
            if (p.Ability != ToolAbility::None) {
                EXPECT_EQ(kToolPlans[p.OldVersion].Ability, p.Ability) << "tool " << p.ToolId;
            }
        }
        EXPECT_NE(FindById(Loaded().Tools.Tools, p.ToolId), nullptr);
    }
    // The set counts each ability once, None included. A new ability needs this number raised
    // along with its plan.
    EXPECT_EQ(abilities.size(), 11u);  // the ten abilities and the desk extensions
    EXPECT_TRUE(someUpgrade);
    for (int32_t ext :
         {ToolId::DeskExtensionMall, ToolId::DeskExtensionSecurity, ToolId::DeskExtensionBlackMarket})
        EXPECT_EQ(kToolPlans[ext].Ability, ToolAbility::None);
}

TEST(ContentCheck, InterfaceTextsTheGameNames) {
    const auto& texts = Loaded().Translates.Translates;
    ExpectUniqueIds(texts, "interface texts");
    std::vector<int32_t> named = {TextId::GameOverCash,   TextId::GameOverAnger,      TextId::GameOverCaught,
                                  TextId::GameOverBomb,   TextId::GameOverHouseMoney, TextId::NotEnoughMoney,
                                  TextId::AlreadyVisited, TextId::OneToolPerVisit,    TextId::DifficultyHint,
                                  TextId::LockedSecurity, TextId::LockedBlackMarket};
    named.insert(named.end(), {TextId::JournalHowToOpen, TextId::DayOverOpenJournal});
    // Pages and difficulties are runs of consecutive numbers, so a larger page or difficulty count
    // asks for more records here by itself.
    for (int p = 0; p < TextId::AlbumPages; ++p) named.push_back(TextId::AlbumPageFirst + p);
    for (int d = 0; d < TextId::Difficulties; ++d) {
        named.push_back(TextId::DifficultyDescriptionFirst + d);
        named.push_back(TextId::DifficultyNameFirst + d);
    }
    for (int32_t id = TextId::RequestFirst; id <= TextId::RequestLast; ++id) named.push_back(id);
    // Not fatal, so one run lists all the missing numbers.
    for (int32_t id : named) EXPECT_NE(FindById(texts, id), nullptr) << "no interface text " << id;

    // Goes through the whole list, not just the numbers named above, so a text that nothing names
    // must be readable too.
    for (const TranslateConfig& t : texts) {
        const std::string where = "text " + std::to_string(t.Id);
        ExpectReadable(t.TranslationEn, where + " En");
        ExpectReadable(t.TranslationSc, where + " Sc");
        ExpectReadable(t.TranslationTc, where + " Tc");
    }
}

TEST(ContentCheck, RequestTextsHaveOneHashInEveryLanguage) {
    const auto& texts = Loaded().Translates.Translates;
    // The requests before the first security one must number at least 12.
    EXPECT_GE(TextId::SecurityRequestFirst - TextId::RequestFirst, 12);
    for (int32_t id = TextId::RequestFirst; id <= TextId::RequestLast; ++id) {
        const TranslateConfig* t = FindById(texts, id);
        ASSERT_NE(t, nullptr);
        // Pointers to the cells save copying twelve texts for each request.
        for (const CellText* s : {&t->TranslationEn, &t->TranslationTr, &t->TranslationSc, &t->TranslationTc,
                                  &t->TranslationJ, &t->TranslationK, &t->TranslationG, &t->TranslationS,
                                  &t->TranslationF, &t->TranslationP, &t->TranslationR, &t->TranslationPl}) {
            // A language may lack a request, but a translation that is there has to obey the rule.
            if (!s->has_value()) continue;
            // With no "#" the item would go unnamed, and a second one would stay visible after a
            // single replacement. Counting bytes works for Chinese as well, since a "#" byte never
            // occurs inside a longer UTF-8 character.
            EXPECT_EQ(std::count((*s)->begin(), (*s)->end(), '#'), 1) << "request " << id << ": " << **s;
        }
    }
}

namespace {

// The text with its "#" filled with name; empty when the cell is absent.
std::string Fill(const CellText& text, const std::string& name) {
    if (!text) return "";
    std::string t = *text;
    // Only the first "#" is replaced: "我的#" with "钱包" becomes "我的钱包".
    if (const size_t at = t.find('#'); at != std::string::npos) t.replace(at, 1, name);
    return t;
}

// The word just before the "#" of an English text.
std::string WordBeforeHash(const std::string& en) {
    const size_t at = en.find('#');
    // A word needs at least one character and a space before the "#". The check on at also keeps
    // at - 2 below from wrapping round to a huge position.
    if (at == std::string::npos || at < 2 || en[at - 1] != ' ') return "";
    const size_t space = en.rfind(' ', at - 2);
    const size_t from = space == std::string::npos ? 0 : space + 1;
    std::string word = en.substr(from, at - 1 - from);
    // Lower case lets a "My" at the start of a sentence match the list of determiners.
    for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return word;
}

}  // namespace

// A name is put into "my #", "我的#", "那个#": one that brings its own article or measure word reads
// as "my a wallet" or "我的一瓶维生素".
TEST(ContentCheck, ItemNamesCarryNoArticleOrMeasureWord) {
    // Kept as strings rather than single chars, because each of these characters takes three bytes
    // in UTF-8.
    const char* const measureWords[] = {"一", "两", "几", "这", "那"};
    for (const ItemConfig& it : Loaded().Items.Items) {
        const std::string where = "item " + std::to_string(it.Id) + " ";
        // The space after each article keeps a name that merely begins with those letters, such as
        // "Antenna", from matching.
        for (const char* article : {"A ", "An ", "The "})
            EXPECT_NE(it.NameEn->rfind(article, 0), 0u) << where << *it.NameEn;
        for (const CellText* n : {&it.NameSc, &it.NameTc})
            for (const char* m : measureWords) EXPECT_NE((*n)->rfind(m, 0), 0u) << where << **n;
    }
}

// Every request, the customers' and the troublemaker's, with a real name of each category: the
// English names an article or owner before the item, and the Chinese reads no measure word there.
TEST(ContentCheck, RequestsReadWellWithAnItemOfEachCategory) {
    const ContentLists& c = Loaded();
    std::map<std::string, const ItemConfig*> byCategory;
    // emplace keeps the entry already there, so the first item of each category stands for all of
    // it.
    for (const ItemConfig& it : c.Items.Items) byCategory.emplace(*it.Category, &it);
    const std::set<std::string> determiners = {"my", "the", "her", "that", "your"};
    // The English is judged with its "#" still in place, the Chinese after the name has been
    // filled in. The odd pairs are searched in the whole Chinese text, so a request whose own
    // wording contains one fails too.
    auto check = [&](const std::string& en, const std::vector<std::string>& chinese,
                     const std::string& where) {
        EXPECT_TRUE(determiners.count(WordBeforeHash(en))) << where << ": " << en;
        for (const std::string& zh : chinese)
            for (const char* odd : {"的一", "个一", "個一", "那一", "把一"})
                EXPECT_EQ(zh.find(odd), std::string::npos) << where << ": " << zh;
    };
    // The English result does not depend on the item, so a faulty English text is reported once
    // for each category.
    for (const auto& [category, item] : byCategory) {
        for (int32_t id = TextId::RequestFirst; id <= TextId::RequestLast; ++id) {
            const TranslateConfig* t = FindById(c.Translates.Translates, id);
            ASSERT_NE(t, nullptr);
            check(*t->TranslationEn,
                  {Fill(t->TranslationSc, *item->NameSc), Fill(t->TranslationTc, *item->NameTc)},
                  "request " + std::to_string(id) + " " + category);
        }
        for (const DialogueConfig& d : c.Dialogues.Dialogues) {
            // Dialogue that names no item has nothing to fill; the English text decides which
            // lines are checked.
            if (!d.DialogueEn || d.DialogueEn->find('#') == std::string::npos) continue;
            check(*d.DialogueEn, {Fill(d.DialogueSc, *item->NameSc), Fill(d.DialogueTc, *item->NameTc)},
                  "dialogue " + std::to_string(d.Id) + " " + category);
        }
    }
}

TEST(ContentCheck, DialogueNotesAndTutorial) {
    const ContentLists& c = Loaded();
    ExpectUniqueIds(c.Dialogues.Dialogues, "dialogue");
    ExpectUniqueIds(c.Notes.Notes, "notes");
    // The fatal check inside leaves only this lambda, so a gap in one speaker's range does not
    // stop the other ranges from being checked.
    auto speaker = [&](int32_t first, int32_t last) {
        for (int32_t id = first; id <= last; ++id) {
            const DialogueConfig* d = FindById(c.Dialogues.Dialogues, id);
            ASSERT_NE(d, nullptr) << "dialogue " << id;
            ExpectReadable(d->DialogueEn, "dialogue " + std::to_string(id) + " En");
            ExpectReadable(d->DialogueSc, "dialogue " + std::to_string(id) + " Sc");
            ExpectReadable(d->DialogueTc, "dialogue " + std::to_string(id) + " Tc");
        }
    };
    speaker(DialogueId::SecurityFirst, DialogueId::SecurityLast);
    speaker(DialogueId::HomelessFirst, DialogueId::HomelessLast);
    speaker(DialogueId::MarketeerFirst, DialogueId::MarketeerLast);

    for (int32_t id = NoteId::First; id <= NoteId::Last; ++id) {
        const NoteConfig* n = FindById(c.Notes.Notes, id);
        // Here a missing note ends the whole test, and the tutorial below is not reached.
        ASSERT_NE(n, nullptr) << "note " << id;
        ExpectReadable(n->NoteEn, "note " + std::to_string(id) + " En");
        ExpectReadable(n->NoteSc, "note " + std::to_string(id) + " Sc");
        ExpectReadable(n->NoteTc, "note " + std::to_string(id) + " Tc");
    }

    // There must be a record for each step shown; records beyond that number are allowed and are
    // read as well.
    ASSERT_GE(c.Tutorials.Tutorials.size(), static_cast<size_t>(TutorialStep::Shown));
    for (size_t i = 0; i < c.Tutorials.Tutorials.size(); ++i) {
        const TutorialConfig& t = c.Tutorials.Tutorials[i];
        const std::string where = "tutorial " + std::to_string(i);
        ExpectReadable(t.TitleEn, where + " TitleEn");
        ExpectReadable(t.DescriptionEn, where + " DescriptionEn");
        ExpectReadable(t.TitleSc, where + " TitleSc");
        ExpectReadable(t.DescriptionSc, where + " DescriptionSc");
        ExpectReadable(t.TitleTc, where + " TitleTc");
        ExpectReadable(t.DescriptionTc, where + " DescriptionTc");
    }
}

// Every text applier authored in the shipped scenes and templates names a record that exists.
TEST(ContentCheck, ScenesAndTemplatesNameExistingRecords) {
    namespace fs = std::filesystem;
    const ContentLists& c = Loaded();
    // The order has to follow the numbers of ConfigType: a name is turned into its position here,
    // and that position is later cast to the enum.
    static const char* kTypes[] = {"Item",
                                   "ShopItem",
                                   "Note",
                                   "Tool",
                                   "NameTag",
                                   "HumanMessage",
                                   "Text",
                                   "Text3d",
                                   "Button",
                                   "TutorialTitle",
                                   "TutorialDescription",
                                   "ShopTitle",
                                   "Dialogue",
                                   "SpecialNote"};
    // Type may be written as a number or as a name. "Tool" gives 3, and an unknown name gives -1,
    // which the walk reports.
    auto typeOf = [](const nlohmann::json& t) -> int {
        if (t.is_number_integer()) return t.get<int>();
        if (t.is_string())
            for (int i = 0; i < 14; ++i)
                if (t.get<std::string>() == kTypes[i]) return i;
        return -1;
    };
    auto exists = [&](ConfigType type, int32_t id) {
        switch (type) {
            case ConfigType::Item:
            case ConfigType::ShopItem:
            // Note is looked up among the items; the list of notes belongs to SpecialNote.
            case ConfigType::Note:
                return FindById(c.Items.Items, id) != nullptr;
            case ConfigType::Tool:
            case ConfigType::ShopTitle:
                return FindById(c.Tools.Tools, id) != nullptr;
            case ConfigType::Dialogue:
                return FindById(c.Dialogues.Dialogues, id) != nullptr;
            case ConfigType::SpecialNote:
                return FindById(c.Notes.Notes, id) != nullptr;
            case ConfigType::TutorialTitle:
            case ConfigType::TutorialDescription:
                // Tutorial texts go by position in the list, not by an Id, so the valid numbers
                // run from 0 to size - 1.
                return id >= 0 && id < static_cast<int32_t>(c.Tutorials.Tutorials.size());
            default:
                // The remaining types, such as Text and Button, take their number from the
                // interface texts.
                return FindById(c.Translates.Translates, id) != nullptr;
        }
    };
    int checked = 0;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& file) {
        if (j.is_object()) {
            if (j.value("type", "") == "Configurator") {
                // A missing Type counts as 6, which is Text in the table above, and a missing Id
                // counts as 0.
                const int type = typeOf(j.value("Type", nlohmann::json(6)));
                const int32_t id = j.value("Id", 0);
                EXPECT_GE(type, 0) << file << ": unknown Configurator type "
                                   << j.value("Type", nlohmann::json());
                // 0 keeps the number set at run time; -1 on a world text means "write nothing".
                const bool setLater = id == 0 && type != static_cast<int>(ConfigType::Dialogue) &&
                                      type != static_cast<int>(ConfigType::TutorialTitle);
                // For Dialogue and TutorialTitle 0 is a real number, so it is looked up for them
                // and skipped for the other types.
                if (type >= 0 && !setLater && id != -1) {
                    ++checked;
                    EXPECT_TRUE(exists(static_cast<ConfigType>(type), id))
                        << file << ": " << kTypes[type] << " " << id << " has no record";
                }
            }
            // Goes into the members of a Configurator as well, so objects nested at any depth are
            // reached.
            for (const auto& [k, v] : j.items()) walk(v, file);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v, file);
        }
    };
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path dir = fs::path(CLAIMDESK_ASSET_DIR) / folder;
        // Walking a folder that does not exist would throw, so it is passed over.
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.path().extension() != ".json") continue;
            auto text = engine::ReadFile(e.path().string());
            ASSERT_TRUE(text) << e.path();
            // With false as the last argument a syntax error gives a discarded value instead of an
            // exception.
            auto j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_discarded()) continue;  // the scene loader's own tests report damaged files
            walk(j, e.path().filename().string());
        }
    }
    // The count goes into the test report only; no minimum is demanded.
    RecordProperty("checked", checked);
}

TEST(ShippedContent, AListThatFailsKeepsItsRecords) {
    namespace fs = std::filesystem;
    // The damage below is done to a copy in the data folder, so the shipped files stay as they
    // are.
    const fs::path dir = fs::path(engine::DataFolder::Path()) / "content-copy";
    fs::create_directories(dir / "content");
    // Overwriting matters when the folder remains from an earlier run, because that run left a
    // damaged item list and no note list.
    for (const std::string& name : ContentListNames())
        fs::copy_file(ContentListPath(std::string(CLAIMDESK_ASSET_DIR) + "/content", name),
                      dir / "content" / (name + ".csv"), fs::copy_options::overwrite_existing);
    // A complete load has to come first: its records are the ones that must survive the failed
    // load.
    ASSERT_TRUE(LoadShippedContent(dir.string()));
    const size_t items = ShippedContent().Items.Items.size();

    // Two kinds of failure are set up: an item list whose Value is a word instead of a number, and
    // a note list that is gone.
    ASSERT_TRUE(engine::WriteFileAtomic((dir / "content" / "ItemConfigList.csv").string(),
                                        "\xEF\xBB\xBFId,Value\r\n-\r\n0,plenty"));
    fs::remove(dir / "content" / "NoteConfigList.csv");
    EXPECT_FALSE(LoadShippedContent(dir.string()));
    // The load reports failure as a whole, yet each list stands alone: items and notes keep their
    // earlier records, and the tools with their intact file are still there.
    EXPECT_EQ(ShippedContent().Items.Items.size(), items);
    EXPECT_FALSE(ShippedContent().Notes.Notes.empty());
    EXPECT_FALSE(ShippedContent().Tools.Tools.empty());
}
