/*
 * Checks how a game text is picked for the current language, cleaned of full-width punctuation and
 * put on a label. The fixture-based tests feed a small set of lists to the manager, store a
 * language number in the save preferences, call Configurate and then read back either a text
 * component or the string recorded by replacement writers. Items and tools go through the writers;
 * the other types tested land in text components. The remaining tests cover the language table,
 * the paragraph and key/value tables, and the components that rewrite a text over the first frames
 * or ask for a layout rebuild.
 */
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/content/Language.h"
#include "game/content/LocalizationManager.h"
#include "game/content/LocalizeManager.h"
#include "game/content/LocalizedParagraph.h"
#include "game/content/LocalizedText.h"
#include "game/content/RefreshNeededText.h"
#include "game/content/SceneText.h"
#include "game/persistence/Save.h"
#include "support/Harness.h"

using namespace game;
using engine::GameObject;
using engine::SceneManager;

namespace {

// A null sc or pl leaves that name absent rather than empty, which is what lets the language tests
// see the fallback to English. Category is always filled because the Item writer below
// dereferences it.
ItemConfig Item(int32_t id, int32_t value, const char* en, const char* sc = nullptr,
                const char* pl = nullptr) {
    ItemConfig r;
    r.Id = id;
    r.Value = value;
    r.Category = "Personal";
    r.NameEn = en;
    if (sc) r.NameSc = sc;
    if (pl) r.NamePl = pl;
    return r;
}

TranslateConfig Words(int32_t id, const char* en, const char* sc) {
    TranslateConfig r;
    r.Id = id;
    r.TranslationEn = en;
    r.TranslationSc = sc;
    return r;
}

// A small set of lists with the awkward cases: repeated numbers, full-width punctuation, gaps.
ContentLists Fixture() {
    ContentLists c;
    // The two records numbered 5 differ in value and name, so the result tells which one was
    // picked. Just the second has a Polish name.
    c.Items.Items = {Item(0, 10, "Umbrella", "雨伞（红）"), Item(5, 20, "First five"),
                     Item(5, 30, "Last five", nullptr, "Piątka")};
    ToolConfig fan;
    fan.Id = 4;
    fan.Cost = 80;
    fan.NameEn = "Desk Fan";
    // The full-width semicolon sits in the English text too, so the clean-up is exercised in every
    // language the tool test loops over.
    fan.FunctionEn = "Cool air；calm heads";
    fan.NameSc = "台式风扇";
    fan.FunctionSc = "凉风；冷静";
    // Copied after the other fields are filled, so the two tools differ in their English name
    // alone. In Simplified Chinese they cannot be told apart.
    ToolConfig fanAgain = fan;
    fanAgain.NameEn = "Second fan";
    c.Tools.Tools = {fan, fanAgain};
    c.Translates.Translates = {Words(15, "Not enough money!", "钱不够！"),
                               Words(34, "Been here; done that", "来过了"), Words(34, "Last wins", "后者")};
    // These records get no number: the tests find them by position, 0 for Welcome to 2 for Desk.
    for (const char* t : {"Welcome", "Conveyor", "Desk"}) {
        TutorialConfig s;
        s.TitleEn = t;
        s.DescriptionEn = std::string(t) + " text";
        c.Tutorials.Tutorials.push_back(s);
    }
    DialogueConfig d;
    d.Id = 3;
    d.DialogueEn = "Evening？";
    c.Dialogues.Dialogues = {d};
    NoteConfig n;
    n.Id = 7;
    n.NoteEn = "Note seven";
    c.Notes.Notes = {n};
    return c;
}

// Gives each test its own services, lists and recording writers. The lists stay in use after
// SetUp: a test may edit them and the next Configurate sees the change. Writers are shared by the
// whole program, so they are saved before being replaced and restored in TearDown.
class Localization : public ::testing::Test {
  protected:
    void SetUp() override {
        lists = Fixture();
        GameObject* services = SceneManager::CreateObject("Services");
        // Save has to exist before SetLanguage, which goes through Save::instance.
        services->AddComponent<Save>();
        services->AddComponent<LocalizeManager>()->Use(lists);
        SetLanguage(0);     // the preference file outlives a test
        saved = Writers();  // the owners' writers, installed at start; put back after
        Writers() = {};
        // Joins the fields with slashes, so one comparison covers record and name: the second item
        // 5 in English gives "5/30/Personal/Last five". The lambda holds this, so it must not stay
        // installed once the test object is gone.
        Writers().Item = [this](GameObject&, const ItemConfig& r, const std::string& name) {
            written = std::to_string(r.Id) + "/" + std::to_string(r.Value) + "/" + *r.Category + "/" + name;
        };
        Writers().Tool = [this](GameObject&, const ToolConfig& r, const std::string& name,
                                const std::string& desc) {
            written = std::to_string(r.Cost) + "/" + name + "/" + desc;
        };
        // Records the value alone, which lets the GiveItemName test tell this writer from the Item
        // one.
        Writers().ItemIdValue = [this](GameObject&, const ItemConfig& r) {
            written = std::to_string(r.Value);
        };
    }
    void TearDown() override { Writers() = saved; }
    // Stores the number unchecked, so tests can put 12 or -1 in the preferences and reach the
    // out-of-range handling.
    void SetLanguage(int l) { Save::instance->PlayerPrefs.SetInt("Language", l); }

    // Builds an object with a Configurator and, by choice, a UI text, a world text or neither. "as
    // authored" marks a text nobody has written to. Nothing is applied here: that takes a call to
    // Configurate or a frame step.
    Configurator* Make(ConfigType type, int32_t id, bool rich = true, bool world = false) {
        GameObject* o = SceneManager::CreateObject("Thing" + std::to_string(++count));
        if (rich) o->AddComponent<engine::Text>()->text = "as authored";
        if (world) o->AddComponent<engine::TextRenderer>()->text = "as authored";
        auto* c = o->AddComponent<Configurator>();
        c->Type = type;
        c->Id = id;
        return c;
    }
    // Needs an object made with rich set; the component is dereferenced without a check. World
    // needs the world flag in the same way.
    static std::string Rich(Configurator* c) { return c->gameObject().GetComponent<engine::Text>()->text; }
    static std::string World(Configurator* c) {
        return c->gameObject().GetComponent<engine::TextRenderer>()->text;
    }

    testing_support::Harness harness;
    ContentLists lists;
    ConfigWriters saved;
    // Holds the latest write and nothing earlier. Clear it before a call that may write nothing,
    // or the previous result would still be there.
    std::string written;
    int count = 0;
};

}  // namespace

TEST(Language, IndexTableAndOutOfRange) {
    EXPECT_STREQ(Languages()[4].suffix, "Sc");
    EXPECT_STREQ(Languages()[8].suffix, "Tr");
    EXPECT_STREQ(Languages()[11].suffix, "Pl");
    // 12 is the first number past the table, since 11 is still accepted.
    for (int bad : {12, -1, 99}) EXPECT_EQ(NormalizeLanguage(bad), 0);
    EXPECT_EQ(NormalizeLanguage(11), 11);
}

TEST(Language, CleanUps) {
    // The two clean-ups differ in semicolons: for display both the full-width and the plain one
    // become commas, while a paragraph turns the full-width one into a plain one and keeps the
    // other.
    EXPECT_EQ(DisplayCleanup("价格：（5）！真的？是；好;行"), "价格:(5)!真的?是,好,行");
    EXPECT_EQ(ParagraphCleanup("价格：（5）！真的？是；好;行"), "价格:(5)!真的?是;好;行");
}

TEST_F(Localization, ItemsByLanguageWithTheLastOfARepeatedNumber) {
    struct Case {
        int language;
        int32_t id;
        const char* written;
    } cases[] = {
        {4, 0, "0/10/Personal/雨伞(红)"},   // Simplified Chinese, cleaned
        {0, 5, "5/30/Personal/Last five"},  // repeated number: the last record
        {11, 5, "5/30/Personal/Piątka"},    // Polish record text
        {12, 0, "0/10/Personal/Umbrella"},  // out of range: English
        {-1, 0, "0/10/Personal/Umbrella"},
        {6, 0, "0/10/Personal/Umbrella"},  // no Japanese cell: English rather than a blank
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        // Several cases in a row expect the same string, so without this a call that wrote nothing
        // could pass on the previous result.
        written.clear();
        // The stored number is 0 throughout, so getting record 5 shows that items go by the
        // argument.
        Make(ConfigType::Item, 0, false)->Configurate(c.id);
        EXPECT_EQ(written, c.written) << "language " << c.language;
    }
    written.clear();
    // The stored number 0 does have a record, so an empty result also shows there is no falling
    // back to it.
    Make(ConfigType::Item, 0, false)->Configurate(42);  // no such record
    EXPECT_EQ(written, "");
}

TEST_F(Localization, ToolsTakeTheFirstAndShowSemicolonsAsCommas) {
    for (int language : {0, 4, 11}) {
        SetLanguage(language);
        // Tools go the other way from items: the stored number 4 picks the record although the
        // argument is 0.
        Make(ConfigType::Tool, 4, false)->Configurate(0);
        // "Second" occurs in the English name of the repeated tool alone, so this check has its
        // effect where the English name is shown.
        EXPECT_EQ(written.find("Second"), std::string::npos);
        EXPECT_EQ(written.find("；"), std::string::npos) << written;
        EXPECT_NE(written.find(","), std::string::npos) << written;
    }
    SetLanguage(4);
    Make(ConfigType::Tool, 4, false)->Configurate(0);
    EXPECT_EQ(written, "80/台式风扇/凉风,冷静");
}

TEST_F(Localization, InterfaceTextsOnTextsAndButtons) {
    SetLanguage(0);
    Configurator* label = Make(ConfigType::Text, 34);
    // An argument of 0 means the stored number, here 34; the call with 15 below replaces the
    // stored number as well.
    label->Configurate(0);
    EXPECT_EQ(Rich(label), "Last wins");
    label->Configurate(15);
    EXPECT_EQ(label->Id, 15);
    EXPECT_EQ(Rich(label), "Not enough money!");
    label->Configurate(999);  // nothing with that number: the text stays
    EXPECT_EQ(Rich(label), "Not enough money!");

    // The button has no text of its own; the record must reach the text on its child.
    Configurator* button = Make(ConfigType::Button, 15, false);
    GameObject* child = SceneManager::CreateObject("Label", &button->gameObject().transform());
    child->AddComponent<engine::Text>();
    SetLanguage(4);
    button->Configurate(0);
    EXPECT_EQ(child->GetComponent<engine::Text>()->text, "钱不够!");
}

TEST_F(Localization, APlainTextShowsTheRecordUncleaned) {
    Configurator* c = Make(ConfigType::Text, 34);
    // Setting myText selects the plain path, which skips the clean-up: the full-width semicolon
    // below survives, where the display clean-up would have made it a comma.
    c->myText = c->gameObject().GetComponent<engine::Text>();
    c->Configurate(0);
    EXPECT_EQ(Rich(c), "Last wins");
    // back() is the second record numbered 34, the one that wins.
    lists.Translates.Translates.back().TranslationEn = "Semi；colon";
    c->Configurate(0);
    EXPECT_EQ(Rich(c), "Semi；colon");
    EXPECT_FALSE(c->myTextugui);
}

TEST_F(Localization, WorldTextMinusOneWritesNothing) {
    Configurator* c = Make(ConfigType::Text3d, 15, false, true);
    // Unlike 0, -1 is stored as the new number, yet the text is left alone.
    c->Configurate(-1);
    EXPECT_EQ(c->Id, -1);
    EXPECT_EQ(World(c), "as authored");
    c->Configurate(34);
    EXPECT_EQ(World(c), "Last wins");
}

TEST_F(Localization, TutorialTitleByArgumentDescriptionByStoredId) {
    Configurator* title = Make(ConfigType::TutorialTitle, 2);
    title->Configurate(0);
    EXPECT_EQ(Rich(title), "Welcome");  // position 0, the argument
    // The title leaves the stored number as it was, unlike an interface text, which takes over its
    // argument.
    EXPECT_EQ(title->Id, 2);
    Configurator* text = Make(ConfigType::TutorialDescription, 2, false, true);
    text->Configurate(0);
    EXPECT_EQ(World(text), "Desk text");  // position Id
    // Must exist before the failing call in order to catch its message.
    engine::LogCapture log;
    title->Configurate(9);  // past the list: the caller's mistake, reported, text kept
    EXPECT_EQ(Rich(title), "Welcome");
    EXPECT_TRUE(log.Contains("tutorial step 9"));
}

TEST_F(Localization, DialogueNotesAndShopTitles) {
    Configurator* line = Make(ConfigType::Dialogue, 3, false, true);
    line->Configurate(0);
    EXPECT_EQ(World(line), "Evening?");
    Configurator* note = Make(ConfigType::SpecialNote, 7);
    note->Configurate(0);
    EXPECT_EQ(Rich(note), "Note seven");
    // A shop title takes the tool's name by stored number; of the two tools numbered 4 the first
    // is shown.
    Configurator* shelf = Make(ConfigType::ShopTitle, 4, false, true);
    shelf->Configurate(0);
    EXPECT_EQ(World(shelf), "Desk Fan");
}

TEST_F(Localization, EitherKindOfTextTakesTheRecord) {
    Configurator* bubble = Make(ConfigType::Dialogue, 3);  // a bubble on a world-space canvas
    bubble->Configurate(0);
    EXPECT_EQ(Rich(bubble), "Evening?");
    Configurator* title = Make(ConfigType::TutorialTitle, 0, false, true);
    // Position 1 comes from the argument; the stored 0 would have given "Welcome".
    title->Configurate(1);
    EXPECT_EQ(World(title), "Conveyor");
}

TEST_F(Localization, StartAppliesTheRecord) {
    Configurator* c = Make(ConfigType::Text, 15);
    // No Configurate call here: the first frame applies the stored number 15.
    harness.Step();
    EXPECT_EQ(Rich(c), "Not enough money!");
}

// A panel's labels show their texts in the very frame the panel opens, before any Start has run:
// the game-over buttons, say, are never drawn blank.
TEST_F(Localization, LabelsOfAPanelTakeTheirTextsAsThePanelOpens) {
    GameObject* panel = SceneManager::CreateObject("Panel");
    // Switched off before the labels are made, so type, number and text component are all in place
    // by the time the panel opens.
    panel->SetActive(false);
    struct Case {
        ConfigType type;
        bool world;
    };
    std::vector<std::pair<Configurator*, bool>> labels;
    for (const Case& k :
         {Case{ConfigType::Text, false}, Case{ConfigType::Text3d, true}, Case{ConfigType::Button, false}}) {
        GameObject* o =
            SceneManager::CreateObject("Label" + std::to_string(labels.size()), &panel->transform());
        if (k.world)
            o->AddComponent<engine::TextRenderer>();
        else if (k.type != ConfigType::Button)
            o->AddComponent<engine::Text>();
        else
            SceneManager::CreateObject("Caption", &o->transform())->AddComponent<engine::Text>();
        auto* c = o->AddComponent<Configurator>();
        c->Type = k.type;
        c->Id = 15;
        labels.emplace_back(c, k.world);
    }
    panel->SetActive(true);  // no frame stepped: what the first drawing of the panel would show
    for (auto [c, world] : labels) {
        const GameObject& go = c->gameObject();
        // Reads each label where its text lives: the world text, the first child's text for a
        // button, or the object's own text.
        const std::string shown = world ? World(c)
                                  : c->Type == ConfigType::Button
                                      ? go.transform().GetChild(0)->GetComponent<engine::Text>()->text
                                      : Rich(c);
        EXPECT_EQ(shown, "Not enough money!") << "label of type " << static_cast<int>(c->Type);
    }
}

TEST_F(Localization, GiveItemName) {
    SetLanguage(4);
    Configurator* c = Make(ConfigType::Item, 0, false);
    // Language 4 picks the Chinese name, and the value 10 goes through the ItemIdValue writer as a
    // side effect.
    EXPECT_EQ(c->GiveItemName(0), "雨伞（红）");  // not cleaned
    EXPECT_EQ(written, "10");
    // Configurate would take the last record numbered 5. This one has no Chinese name, so the
    // English one is returned.
    EXPECT_EQ(c->GiveItemName(5), "First five");  // the first record with the number
    EXPECT_EQ(c->GiveItemName(77), "!");
}

TEST(LocalizationManager, TranslateSOByLanguage) {
    // Ten parts split by "&&", in an order that is not that of the language numbers: Turkish is
    // the third part but language 8, German the sixth but language 1. English and Polish have no
    // part and show the default text.
    const std::string locale =
        "简体；段落&&繁體&&Türkçe&&日本語；&&한국어&&Deutsch&&Español&&Français&&Português&&Русский";
    struct Case {
        int language;
        std::string shown;
    } cases[] = {{0, "Default"},  {4, "简体;段落"}, {5, "繁體"},     {6, "日本語;"},  {7, "한국어"},
                 {8, "Türkçe"},   {1, "Deutsch"},   {2, "Español"},  {3, "Français"}, {9, "Português"},
                 {10, "Русский"}, {11, "Default"},  {12, "Default"}, {-1, "Default"}};
    for (const Case& c : cases)
        EXPECT_EQ(TranslateParagraph("Default", locale, c.language), c.shown) << c.language;
    // An empty default stays empty even though the locale has a Chinese part.
    EXPECT_EQ(TranslateParagraph("", locale, 4), "");
    EXPECT_EQ(TranslateParagraph("Default", "only one part", 10), "Default");  // too few parts
}

TEST(LocalizationManager, JsonStringToArrayAndKeys) {
    // One entry per line. The closing brace line adds an empty string at the end of both results,
    // so keys and values keep matching positions. Escaped quotes in a key keep their backslashes.
    const std::string text = "{\n\"Play\": \"开始\",\n\"Say \\\"hi\\\"\": \"你好\",\n}";
    EXPECT_EQ(LocalizationManager::JsonStringToArray(text), (std::vector<std::string>{"开始", "你好", ""}));
    EXPECT_EQ(LocalizationManager::JsonStringKeys(text),
              (std::vector<std::string>{"Play", "Say \\\"hi\\\"", ""}));
}

TEST(LocalizationManager, LoadsTablesFindsEnglishAndTranslatesLimited) {
    testing_support::Harness harness;
    auto* m = SceneManager::CreateObject("Localization")->AddComponent<LocalizationManager>();
    // The tables are checked without stepping a frame, so adding the component must be enough to
    // load them.
    ASSERT_EQ(LocalizationManager::instance, m);
    ASSERT_GE(m->en.size(), 3u);
    EXPECT_EQ(m->en[0], "Play");
    EXPECT_EQ(m->zh_simplified[0], "开始游戏");
    EXPECT_EQ(m->zh_traditional[0], "開始遊戲");
    // An index found in the English list is used to look up the other lists, so their lengths must
    // agree.
    EXPECT_EQ(m->zh_simplified.size(), m->en.size());

    m->en = {"Play", "Say \"Hi\"", "Back"};
    EXPECT_EQ(m->FindEnglishIndex("say \\\"HI\\\""), 1);  // case and backslashes do not matter
    EXPECT_EQ(m->FindEnglishIndex("BACK"), 2);
    EXPECT_EQ(m->FindEnglishIndex("Forward"), -1);

    // One entry only, so index 0 exists and index 3 does not. A failed lookup returns the English
    // text with "(*)" added, the mark the export skips.
    m->zh_simplified = {"价格：（5）；好"};
    EXPECT_EQ(m->TranslateLimited("Price", 0, 4), "价格:(5);好");
    EXPECT_EQ(m->TranslateLimited("Price", 0, 1), "Price(*)");  // German never loaded
    EXPECT_EQ(m->TranslateLimited("Price", 0, 0), "Price(*)");
    EXPECT_EQ(m->TranslateLimited("Price", 3, 4), "Price(*)");  // no such entry
    EXPECT_EQ(m->Translate("As is"), "As is");
}

TEST(LocalizationManager, ExportSkipsMarkedEntriesAndEscapesQuotes) {
    testing_support::Harness harness;
    auto* m = SceneManager::CreateObject("Localization")->AddComponent<LocalizationManager>();
    m->untranslatedList = {"Open the \"box\"", "Done(*)", "Close"};
    engine::LogCapture log;
    harness.KeyDown('u');
    harness.Step();
    ASSERT_GE(log.Lines().size(), 2u);
    // Counted from the end, as other lines may come first. The count of 3 includes the marked
    // entry, and the exported names keep list positions, hence gui_0 and then gui_2.
    EXPECT_EQ(log.Lines()[log.Lines().size() - 2].text, "3");
    EXPECT_EQ(log.Lines().back().text, "{\n\"gui_0\": \"Open the \\\"box\\\"\",\n\"gui_2\": \"Close\",\n}");
    // The export escapes the quotes in the list itself, not just in the logged text.
    EXPECT_EQ(m->untranslatedList[0], "Open the \\\"box\\\"");
}

TEST(TextHolders, LocalizedTextUnescapesAndTitleCases) {
    testing_support::Harness harness;
    GameObject* o = SceneManager::CreateObject("Title");
    o->AddComponent<engine::Text>()->text = "the \\\"LOST\\\" and found&#39;s desk";
    auto* lt = o->AddComponent<LocalizedText>();
    lt->isTitleCase = true;
    harness.Step(3);
    // The raw text is kept with its escapes; just the shown text is unescaped and recased. "LOST"
    // becomes "Lost", and the s after the apostrophe stays small.
    EXPECT_EQ(lt->textToTranslate, "the \\\"LOST\\\" and found&#39;s desk");
    EXPECT_EQ(o->GetComponent<engine::Text>()->text, "The \"Lost\" And Found's Desk");
    EXPECT_EQ(LocalizedText::TitleCase("失物 招领 desk"), "失物 招领 Desk");
}

TEST(TextHolders, ParagraphAndLayoutRebuildsObjectThenParent) {
    testing_support::Harness harness;
    std::vector<std::string> rebuilt;
    // The callback refers to the local vector, so it is taken out again at the end of the test.
    SetLayoutRebuilder([&](engine::RectTransform& r) { rebuilt.push_back(r.gameObject().name); });
    GameObject* panel = SceneManager::CreateObject("Panel");
    panel->AddComponent<engine::RectTransform>();
    GameObject* o = SceneManager::CreateObject("Body", &panel->transform());
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Text>()->text = "authored";
    auto* p = o->AddComponent<LocalizedParagraph>();
    p->paragraph.description = "A long \\\"story\\\"";
    // Holds the two Chinese parts only; English takes the description instead.
    p->paragraph.descriptionLocale = "很长的故事&&很長的故事";
    harness.Step(3);
    EXPECT_EQ(p->defaultText, "authored");
    EXPECT_EQ(o->GetComponent<engine::Text>()->text, "A long \"story\"");  // no preference file: English
    // Exactly one pair after three frames, the object before its parent: the parent's layout
    // depends on the size of its child.
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"Body", "Panel"}));

    rebuilt.clear();
    auto* refresh = o->AddComponent<RefreshNeededText>();
    harness.Step(2);
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"Body", "Panel"}));
    rebuilt.clear();
    // Asks for the rebuild again on a component that has already run; one frame is enough for the
    // same pair.
    refresh->RepeatStart();
    harness.Step();
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"Body", "Panel"}));
    SetLayoutRebuilder({});
}
